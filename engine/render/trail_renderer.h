#pragma once
// Records where its object has been, for a front-end to draw as a ribbon. A point is recorded
// after the frame's updates whenever the object has moved at least minVertexDistance from the
// newest point, and is dropped once it is older than `time`. The ribbon runs from the oldest point
// to the newest and on to the object's current position, narrowing from startWidth at the object
// to endWidth at the age of `time`.

#include <memory>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

struct TrailPoint {
    Vector3 position;  // world space
    float age = 0.0f;  // seconds since it was recorded
};

class TrailRenderer : public Component {
public:
    static void Describe(TypeBuilder<TrailRenderer>& b);

    float time = 5.0f;  // seconds a point stays
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float minVertexDistance = 0.1f;
    std::shared_ptr<Material> sharedMaterial;
    // While false no points are added; the recorded ones still age out.
    bool emitting = true;

    void Awake() override;
    void LateUpdate() override;

    // Forgets every recorded point.
    void Clear();

    // Oldest first, aged by the engine's clock.
    [[nodiscard]] std::vector<TrailPoint> points() const;
    // Ribbon width at a point of this age.
    [[nodiscard]] float WidthAt(float age) const;

private:
    struct Sample {
        Vector3 position;
        double recordedAt;
    };
    // Oldest first from head_: dropping the oldest moves nothing and frees nothing, so a steady
    // trail allocates nothing.
    std::vector<Sample> samples_;
    std::size_t head_ = 0;
};

}  // namespace engine
