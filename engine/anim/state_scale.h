#pragma once
// Gives the states of the Animator on the same object a visible effect: each state may name a
// scale, and the object's localScale moves to it in a straight line over `blendTime` of game
// time. On an interface element that scales it about its pivot, and a scale of zero hides it
// from presses too. A state without a pose leaves the scale where it is.
//
// It looks at the Animator in its LateUpdate. Components step in their object's order: placed
// after the Animator, a state change shows in the frame the trigger was set; placed before it,
// one frame later.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Animator;

struct StatePose {
    std::string state;
    Vector3 scale{1.0f};
};

class StateScale : public Component {
public:
    static void Describe(TypeBuilder<StateScale>& b);

    std::vector<StatePose> poses;  // with two poses for one state, the first counts
    float blendTime = 0.25f;       // seconds from one pose to the next; 0 snaps

    void Start() override;
    void LateUpdate() override;

    // The pose named for `state`, or null.
    [[nodiscard]] const StatePose* FindPose(std::string_view state) const;

private:
    void BlendTo(const StatePose& pose);
    void ReportUnknownStates(const Animator& animator) const;

    Ref<Animator> animator_;
    std::string seenState_;
    bool blending_ = false;
    Vector3 from_{1.0f};
    Vector3 to_{1.0f};  // the pose last aimed at, which the next blend starts its measure from
    double duration_ = 0.0;
    double elapsed_ = 0.0;
};

}  // namespace engine
