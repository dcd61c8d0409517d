#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {
void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& b) {
    b.Field("time", &TrailRenderer::time);
    b.Field("startWidth", &TrailRenderer::startWidth);
    b.Field("endWidth", &TrailRenderer::endWidth);
    b.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    b.Field("sharedMaterial", &TrailRenderer::sharedMaterial);
    b.Field("emitting", &TrailRenderer::emitting);
    b.Method("Clear", &TrailRenderer::Clear);
}

// At most one point a frame, and the dropped ones linger until they are half: room for twice a
// `time` of frames at 60 a second, so that a trail at that rate never grows in a ride.
void TrailRenderer::Awake() {
    constexpr float kFramesPerSecond = 60.0f;
    samples_.reserve(static_cast<std::size_t>(2.0f * std::max(time, 0.0f) * kFramesPerSecond) + 1);
}

void TrailRenderer::LateUpdate() {
    const double now = engine().time().elapsed;
    // A point stays through the frame its age reaches `time` and goes once that moment is past.
    while (head_ < samples_.size() && !IsDue(samples_[head_].recordedAt + time, now)) ++head_;
    // Compacted once the dropped ones are the larger part, within the room already taken.
    if (head_ > 0 && head_ * 2 >= samples_.size()) {
        samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    if (!emitting) return;
    const Vector3 here = transform().position();
    if (head_ == samples_.size() || Distance(samples_.back().position, here) >= minVertexDistance)
        samples_.push_back(Sample{here, now});
}

void TrailRenderer::Clear() {
    samples_.clear();
    head_ = 0;
}

std::vector<TrailPoint> TrailRenderer::points() const {
    const double now = engine().time().elapsed;
    std::vector<TrailPoint> result;
    result.reserve(samples_.size() - head_);
    for (std::size_t i = head_; i < samples_.size(); ++i)
        result.push_back(TrailPoint{samples_[i].position, static_cast<float>(now - samples_[i].recordedAt)});
    return result;
}

float TrailRenderer::WidthAt(float age) const {
    return time > 0.0f ? Lerp(startWidth, endWidth, age / time) : startWidth;
}

GK_REGISTER_COMPONENT(TrailRenderer);

}  // namespace engine
