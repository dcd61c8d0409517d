#include "engine/render/trail_renderer.h"

#include "engine/core/engine.h"
#include "engine/content/field_codec.h"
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

void TrailRenderer::LateUpdate() {
    const double now = engine().time().elapsed;
    // A point stays through the frame its age reaches `time` and goes once that moment is past.
    while (!samples_.empty() && !IsDue(samples_.front().recordedAt + time, now)) samples_.pop_front();
    if (!emitting) return;
    const Vector3 here = transform().position();
    if (samples_.empty() || Distance(samples_.back().position, here) >= minVertexDistance)
        samples_.push_back(Sample{here, now});
}

void TrailRenderer::Clear() { samples_.clear(); }

std::vector<TrailPoint> TrailRenderer::points() const {
    const double now = engine().time().elapsed;
    std::vector<TrailPoint> result;
    result.reserve(samples_.size());
    for (const Sample& s : samples_) result.push_back(TrailPoint{s.position, static_cast<float>(now - s.recordedAt)});
    return result;
}

float TrailRenderer::WidthAt(float age) const {
    return time > 0.0f ? Lerp(startWidth, endWidth, age / time) : startWidth;
}

GK_REGISTER_COMPONENT(TrailRenderer);

}  // namespace engine
