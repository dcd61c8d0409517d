#pragma once
// The cheap first pass of the contact test: sort and sweep. Each bounding sphere becomes an
// interval on the axis along which the centres spread the most, and only the pairs whose intervals
// meet are handed on to the exact tests. Every pair that can touch (a body on one side, a trigger
// on one) and whose spheres the exact test finds touching is among them. The sorted order is kept
// from step to step: things move little in a step, so it sorts again in about one pass, and a
// steady step allocates nothing.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class BroadPhase {
public:
    using Pair = std::pair<std::size_t, std::size_t>;  // indices in the order added, the lower first

    // Room for at least this many spheres and twice as many pairs; a list too small grows to twice
    // what is needed, so that room asked for one sphere at a time stays cheap.
    void Reserve(std::size_t spheres);
    // Starts a step's set of spheres; they are numbered in the order they are added.
    void Clear();
    // A pair of two spheres without a body, or of two that are not triggers, is left out: such a
    // pair never touches.
    void Add(Vector3 center, float radius, bool hasBody, bool isTrigger);
    // The pairs of this step's spheres that may touch, each once, in no particular order.
    [[nodiscard]] const std::vector<Pair>& FindPairs();

private:
    struct Sphere {
        Vector3 center;
        float radius;
        bool hasBody;
        bool isTrigger;
    };
    // A sphere's extent on the sweep axis, widened a little so that float rounding never loses
    // a pair that the exact test would find touching.
    struct Interval {
        float lo;
        float hi;
        uint32_t sphere;
        bool hasBody;
        bool isTrigger;
    };

    [[nodiscard]] int WidestAxis() const;
    [[nodiscard]] Interval IntervalOf(uint32_t sphere) const;
    // Sorted by lo; from the last step's order when it had as many spheres on the same axis.
    void SortIntervals();

    std::vector<Sphere> spheres_;
    std::vector<Interval> intervals_;
    std::vector<Pair> pairs_;
    Vector3 lowestCenter_{std::numeric_limits<float>::infinity()};  // of the spheres added since Clear
    Vector3 highestCenter_{-std::numeric_limits<float>::infinity()};
    int axis_ = 0;
};

}  // namespace engine
