/*
 * Makes the skater's animation clips as JSON curves from a few hand-set key poses. Upright names
 * every bone; OnBoard and Ready adapt it for riding and dancing, and each clip function overrides
 * a few bones of those for its own keys. Clip then turns the timed poses into one curve per bone
 * and property, and SkaterClips pairs the results with their resource paths. Looping clips end on
 * the pose they began with, at a time equal to their length, so that the loop closes without a
 * jump.
 */
#include "tools/skater_gen/moves.h"

#include <glm/glm.hpp>
#include <map>
#include <set>

#include "tools/skater_gen/figure.h"

namespace tools::skater_gen {
namespace {

using level_gen::Num;
using level_gen::Vec;
using namespace bone;

// main.cpp holds the same folder name, empties that folder before writing and points the animators
// at it, so the two have to change together.
const std::string kClips = "Animations/Skater/";

// Local rotations (Euler degrees) and positions of the bones a clip moves.
struct Pose {
    // Keyed by bone path. The maps are sorted, which also gives the curves of a clip a fixed order
    // from run to run.
    std::map<std::string, glm::dvec3> rotation;
    std::map<std::string, glm::dvec3> position;

    // Replaces an earlier turn of the same bone, so the last call in a chain wins; this is how a
    // clip adjusts a base pose. The chain may start from a temporary, so keep its result as a
    // Pose, not as a reference.
    Pose& R(const std::string& bone, glm::dvec3 degrees) {
        rotation[bone] = degrees;
        return *this;
    }
    Pose& P(const std::string& bone, glm::dvec3 place) {
        position[bone] = place;
        return *this;
    }
    // Replaces the whole position, so any sideways shift of the pelvis goes back to 0.
    Pose& Height(double y) { return P(kPelvis, {0.0, y, 0.0}); }
};

// A clip through key poses; every bone a pose names is keyed in all of them, so a bone that
// one pose leaves out holds its place from the first pose that names it.
Json Clip(double length, bool loop, const std::vector<std::pair<double, Pose>>& keys, bool smooth = true) {
    // The bones have to be gathered from all keys first, since a curve needs a value at each key
    // even where the pose does not name its bone. Keys are written in the order given, without
    // sorting, so callers list them by rising time.
    std::set<std::string> rotated, placed;
    for (const auto& [time, pose] : keys) {
        for (const auto& [bone, value] : pose.rotation) rotated.insert(bone);
        for (const auto& [bone, value] : pose.position) placed.insert(bone);
    }
    Json curves = Json::array();
    auto curve = [&](const std::string& bone, const char* property, auto member) {
        Json list = Json::array();
        // This zero is never written: the bone came from one of the poses, so either this key or
        // the search below supplies a value.
        glm::dvec3 last{0.0};
        bool known = false;
        for (const auto& [time, pose] : keys) {
            const auto& values = pose.*member;
            if (auto it = values.find(bone); it != values.end()) {
                last = it->second;
                known = true;
            } else if (!known) {
                // Happens only before the first pose that names the bone, whose value is then used
                // early. With four keys where the second says A and the fourth says B, the curve
                // reads A, A, A, B.
                for (const auto& [t, p] : keys)
                    if (auto found = (p.*member).find(bone); found != (p.*member).end()) {
                        last = found->second;
                        break;
                    }
                known = true;
            }
            Json key;
            key["time"] = Num(time);
            key["value"] = Vec(last);
            list.push_back(std::move(key));
        }
        Json c;
        c["bone"] = bone;
        c["property"] = property;
        c["interpolation"] = smooth ? "smooth" : "linear";
        c["keys"] = std::move(list);
        curves.push_back(std::move(c));
    };
    for (const std::string& bone : rotated) curve(bone, "rotation", &Pose::rotation);
    for (const std::string& bone : placed) curve(bone, "position", &Pose::position);
    Json clip;
    clip["length"] = Num(length);
    clip["loop"] = loop;
    clip["curves"] = std::move(curves);
    return clip;
}

// Facing the way he looks, feet together, arms hanging.
Pose Upright() {
    // Names all the bones of figure.h, so every clip built on it keys the whole figure. The arm
    // angles repeat the rest pose set by Arm in figure.cpp. Only the pelvis gets a position; the
    // other bones are just turned about their joints.
    return Pose{}
        .Height(kPelvisHeight)
        .R(kPelvis, {0, 0, 0})
        .R(kSpine, {0, 0, 0})
        .R(kChest, {0, 0, 0})
        .R(kHead, {0, 0, 0})
        .R(kLeftUpperArm, {0, 0, -6})
        .R(kRightUpperArm, {0, 0, 6})
        .R(kLeftLowerArm, {-8, 0, 0})
        .R(kRightLowerArm, {-8, 0, 0})
        .R(kLeftHand, {0, 0, 0})
        .R(kRightHand, {0, 0, 0})
        .R(kLeftUpperLeg, {0, 0, 0})
        .R(kRightUpperLeg, {0, 0, 0})
        .R(kLeftLowerLeg, {0, 0, 0})
        .R(kRightLowerLeg, {0, 0, 0})
        .R(kLeftFoot, {0, 0, 0})
        .R(kRightFoot, {0, 0, 0});
}

// Sideways on the board, left foot first: the pelvis turned a quarter to his right, so he faces
// across the road and looks ahead over his left shoulder.
Pose OnBoard(double crouch) {
    // The foot undoes the x turns of hip and knee, keeping the sole about level. At crouch 1 the
    // thigh is -32, the shin 53 and the foot -21, with the pelvis at 0.418. Height and knee bend
    // have to change together, or the feet leave the deck. Crouch is not clamped, and some clips
    // go beyond 1. The head turns back 65 of the pelvis's 90 degrees, so he looks about 25 degrees
    // off straight ahead.
    const double thigh = -10.0 - 22.0 * crouch, shin = 15.0 + 38.0 * crouch;
    return Upright()
        .Height(kPelvisHeight - 0.012 - 0.07 * crouch)
        .R(kPelvis, {0, 90, 0})
        .R(kSpine, {4 + 8 * crouch, 0, 0})
        .R(kHead, {0, -65, 0})
        .R(kLeftUpperLeg, {thigh, 0, -13})
        .R(kRightUpperLeg, {thigh, 0, 13})
        .R(kLeftLowerLeg, {shin, 0, 0})
        .R(kRightLowerLeg, {shin, 0, 0})
        .R(kLeftFoot, {-(thigh + shin), 0, 12})
        .R(kRightFoot, {-(thigh + shin), 0, -12})
        .R(kLeftUpperArm, {-5, 0, -22 - 14 * crouch})
        .R(kRightUpperArm, {5, 0, 22 + 14 * crouch})
        .R(kLeftLowerArm, {-18, 0, 0})
        .R(kRightLowerArm, {-18, 0, 0});
}

// Only the chest, head and upper arms differ between the keys, so the feet stay still on the
// board. The Stopped state in main.cpp plays this clip too.
Json Stand() {
    Pose breathe = OnBoard(0.0);
    breathe.R(kChest, {3, 0, 0}).R(kHead, {-4, -55, 0}).R(kLeftUpperArm, {-5, 0, -18}).R(kRightUpperArm, {5, 0, 18});
    return Clip(3.0, true, {{0.0, OnBoard(0.0)}, {1.5, breathe}, {3.0, OnBoard(0.0)}});
}

// Ends on OnBoard(1.0), the pose Ride starts from, because the rider's animator goes on to Ride
// when this clip is over.
Json RunStart() {
    Pose coil = OnBoard(1.4);
    coil.R(kSpine, {22, 0, 0}).R(kLeftUpperArm, {-60, 0, -20}).R(kRightUpperArm, {40, 0, 30});
    return Clip(0.6, false, {{0.0, OnBoard(0.0)}, {0.3, coil}, {0.6, OnBoard(1.0)}});
}

// Glide, then the back foot steps down beside the board, sweeps back along the road and comes
// up onto the board again.
Json Ride() {
    // The right knee is almost straight at 12 degrees, against about 64 for the left, which lets
    // the right foot reach below the deck.
    Pose reach = OnBoard(1.3);
    reach.Height(0.39)
        .R(kPelvis, {0, 75, -6})
        .R(kSpine, {18, 0, 0})
        .R(kRightUpperLeg, {-28, 0, 4})
        .R(kRightLowerLeg, {12, 0, 0})
        .R(kRightFoot, {10, 0, 0})
        .R(kLeftUpperArm, {-30, 0, -30})
        .R(kRightUpperArm, {30, 0, 45});
    // Copied from reach, so the pelvis and the standing leg keep still during the push. With the
    // pelvis turned 75 degrees, the right thigh's z turn from 4 to 42 carries the foot mostly
    // backwards along the road.
    Pose sweep = reach;
    sweep.R(kRightUpperLeg, {-6, 0, 42})
        .R(kRightLowerLeg, {8, 0, 0})
        .R(kRightFoot, {-10, 0, 0})
        .R(kLeftUpperArm, {25, 0, -40})
        .R(kRightUpperArm, {-35, 0, 30});
    // The knee folds to 85 degrees to raise the foot on its way back to the board.
    Pose lift = OnBoard(1.1);
    lift.R(kRightUpperLeg, {-45, 0, 22}).R(kRightLowerLeg, {85, 0, 0}).R(kRightFoot, {-30, 0, -10});
    Pose glide = OnBoard(1.0);
    Pose sway = OnBoard(0.85);
    sway.R(kLeftUpperArm, {-10, 0, -42}).R(kRightUpperArm, {10, 0, 42});
    return Clip(1.8, true,
                {{0.0, glide}, {0.35, reach}, {0.75, sweep}, {0.95, lift}, {1.2, glide}, {1.5, sway}, {1.8, glide}});
}

Json Idle() {
    Pose breathe = Upright();
    breathe.R(kChest, {3, 0, 0}).R(kHead, {-3, 0, 0}).R(kLeftUpperArm, {0, 0, -9}).R(kRightUpperArm, {0, 0, 9});
    return Clip(2.4, true, {{0.0, Upright()}, {1.2, breathe}, {2.4, Upright()}});
}

// Legs apart a little and knees soft, which every dance starts from.
Pose Ready(double dip = 0.0) {
    // Dip is a length taken off the pelvis height, and the leg angles grow with it. Their x turns
    // cancel for any dip: at 0.06 the pelvis is at 0.43 and the angles are -15.6, 26.6 and -11,
    // which add up to 0. The foot's z turn likewise undoes the thigh's.
    return Upright()
        .Height(kPelvisHeight - 0.01 - dip)
        .R(kLeftUpperLeg, {-12 - 60 * dip, 0, -7})
        .R(kRightUpperLeg, {-12 - 60 * dip, 0, 7})
        .R(kLeftLowerLeg, {20 + 110 * dip, 0, 0})
        .R(kRightLowerLeg, {20 + 110 * dip, 0, 0})
        .R(kLeftFoot, {-8 - 50 * dip, 0, 7})
        .R(kRightFoot, {-8 - 50 * dip, 0, -7});
}

// Hands up in a V, pumping to the beat, knees bouncing.
Json Dance1() {
    // Down bends the knees and elbows and nods the head together. Keys a quarter of a second apart
    // give four bounces per loop.
    auto beat = [](bool down) {
        Pose p = Ready(down ? 0.06 : 0.0);
        p.R(kLeftUpperArm, {0, 0, down ? -140 : -160})
            .R(kRightUpperArm, {0, 0, down ? 140 : 160})
            .R(kLeftLowerArm, {down ? -45 : 0, 0, 0})
            .R(kRightLowerArm, {down ? -45 : 0, 0, 0})
            .R(kHead, {down ? 14 : -6, 0, 0})
            .R(kChest, {down ? 6 : -4, 0, 0});
        return p;
    };
    return Clip(2.0, true,
                {{0.0, beat(false)},
                 {0.25, beat(true)},
                 {0.5, beat(false)},
                 {0.75, beat(true)},
                 {1.0, beat(false)},
                 {1.25, beat(true)},
                 {1.5, beat(false)},
                 {1.75, beat(true)},
                 {2.0, beat(false)}});
}

// A step to each side with a clap in front.
Json Dance2() {
    auto step = [](double side, bool clap) {
        Pose p = Ready(clap ? 0.05 : 0.0);
        // P replaces the position set by Ready, so the height is worked out again with the same
        // dip: 0.49, or 0.44 on the clap. Both legs lean 10 degrees against the sideways shift,
        // and the feet turn 10 degrees back to make up for it.
        p.P(kPelvis, {side * 0.14, kPelvisHeight - 0.01 - (clap ? 0.05 : 0.0), 0})
            .R(kPelvis, {0, side * 12, side * -5})
            .R(kLeftUpperLeg, {-12, 0, -7 - side * 10})
            .R(kRightUpperLeg, {-12, 0, 7 - side * 10})
            .R(kLeftFoot, {-8, 0, 7 + side * 10})
            .R(kRightFoot, {-8, 0, -7 + side * 10})
            .R(kLeftUpperArm, {-75, clap ? 25 : 0, clap ? -8 : -35})
            .R(kRightUpperArm, {-75, clap ? -25 : 0, clap ? 8 : 35})
            .R(kLeftLowerArm, {clap ? -35 : -70, 0, 0})
            .R(kRightLowerArm, {clap ? -35 : -70, 0, 0})
            .R(kHead, {0, side * -15, side * 6});
        return p;
    };
    // Each side takes 0.8 seconds with the clap in its middle, and the crossing takes another 0.8.
    return Clip(3.2, true,
                {{0.0, step(-1, false)},
                 {0.4, step(-1, true)},
                 {0.8, step(-1, false)},
                 {1.6, step(1, false)},
                 {2.0, step(1, true)},
                 {2.4, step(1, false)},
                 {3.2, step(-1, false)}});
}

// A full turn on the spot with the arms flung out, then a pose with one fist up.
Json Dance3() {
    auto spin = [](double turn, double arms) {
        Pose p = Ready(0.03);
        p.R(kPelvis, {0, turn, 0})
            .R(kLeftUpperArm, {0, 0, -arms})
            .R(kRightUpperArm, {0, 0, arms})
            .R(kLeftLowerArm, {-10, 0, 0})
            .R(kRightLowerArm, {-10, 0, 0})
            .R(kHead, {-8, 0, 0});
        return p;
    };
    // Keyed twice, at 1.6 and 2.6, which holds the pose for a second.
    Pose strike = Ready(0.0);
    strike.R(kRightUpperArm, {-10, 0, 165})
        .R(kRightLowerArm, {-20, 0, 0})
        .R(kLeftUpperArm, {0, 0, -35})
        .R(kLeftLowerArm, {-100, 0, 0})
        .R(kHead, {-12, 10, 0});
    return Clip(3.0, true,
                {{0.0, spin(0, 20)},
                 {0.3, spin(60, 85)},
                 {1.3, spin(360, 85)},
                 {1.6, strike},
                 {2.6, strike},
                 {3.0, spin(0, 20)}});
}

// Stiff right angles that tick from one to the next.
Json Dance4() {
    // The head hangs from the chest, so their turns add: head -45 with chest 15 faces about 30
    // degrees to the side.
    auto pose = [](double head, double chest, double left, double right) {
        Pose p = Ready(0.0);
        p.R(kHead, {0, head, 0})
            .R(kChest, {0, chest, 0})
            .R(kLeftUpperArm, {0, 0, -85})
            .R(kRightUpperArm, {0, 0, 85})
            .R(kLeftLowerArm, {left, 0, 0})
            .R(kRightLowerArm, {right, 0, 0})
            .R(kLeftHand, {0, 0, 0})
            .R(kRightHand, {0, 0, 0});
        return p;
    };
    std::vector<std::pair<double, Pose>> keys;
    // One row per beat: head, chest, left forearm, right forearm. The last row repeats the first
    // to close the loop.
    const double beats[][4] = {
        {0, 0, -90, -90}, {-45, 15, -90, 0}, {0, 0, 0, -90}, {45, -15, -90, 0}, {0, 0, -90, -90}};
    double t = 0.0;
    for (const auto& b : beats) {
        keys.push_back({t, pose(b[0], b[1], b[2], b[3])});
        // A second key with the same pose holds it for 0.6 seconds, leaving 0.2 for the tick to
        // the next. The test skips the row at 3.2, where a hold would run past the clip's end.
        if (t + 0.6 < 3.2) keys.push_back({t + 0.6, pose(b[0], b[1], b[2], b[3])});
        t += 0.8;
    }
    // Linear, so that the ticks run at an even speed and the holds stay flat.
    return Clip(3.2, true, keys, false);
}

// Point up to the right, then down across to the left, hips swaying; the other hand on the hip.
Json Dance5() {
    auto point = [](bool up) {
        Pose p = Ready(up ? 0.0 : 0.04);
        // As in Dance2, P has to repeat the dip given to Ready: 0.49 up and 0.45 down. The right
        // arm's z turn goes from 150 to -25, and the negative value takes it across the body.
        p.P(kPelvis, {up ? 0.05 : -0.05, kPelvisHeight - 0.01 - (up ? 0.0 : 0.04), 0})
            .R(kPelvis, {0, up ? -10 : 10, up ? -7 : 7})
            .R(kChest, {0, up ? -10 : 15, up ? 6 : -6})
            .R(kRightUpperArm, {up ? -20 : -40, 0, up ? 150 : -25})
            .R(kRightLowerArm, {0, 0, 0})
            .R(kLeftUpperArm, {15, 0, -40})
            .R(kLeftLowerArm, {-95, 0, 0})
            .R(kHead, {up ? -20 : 15, up ? 25 : -20, 0});
        return p;
    };
    return Clip(2.0, true,
                {{0.0, point(true)}, {0.5, point(false)}, {1.0, point(true)}, {1.5, point(false)}, {2.0, point(true)}});
}

// Squatting with the elbows flapping like wings and the head pecking.
Json Dance6() {
    auto flap = [](bool open) {
        Pose p = Ready(0.09);
        p.R(kLeftUpperLeg, {-60, 0, -22})
            .R(kRightUpperLeg, {-60, 0, 22})
            .R(kLeftFoot, {-40, 0, 22})
            .R(kRightFoot, {-40, 0, -22})
            .R(kLeftUpperArm, {0, 0, open ? -75 : -20})
            .R(kRightUpperArm, {0, 0, open ? 75 : 20})
            .R(kLeftLowerArm, {-150, 0, 0})
            .R(kRightLowerArm, {-150, 0, 0})
            .R(kSpine, {open ? 10 : 18, 0, 0})
            .R(kHead, {open ? -10 : 25, 0, 0});
        return p;
    };
    // Two quick flaps with keys 0.2 apart, then one at half that speed.
    return Clip(1.6, true,
                {{0.0, flap(false)},
                 {0.2, flap(true)},
                 {0.4, flap(false)},
                 {0.6, flap(true)},
                 {0.8, flap(false)},
                 {1.2, flap(true)},
                 {1.6, flap(false)}});
}

// Jumping jacks: off the ground with legs apart and hands over the head, then back together.
Json Dance7() {
    Pose together = Ready(0.05);
    together.R(kLeftUpperArm, {0, 0, -10}).R(kRightUpperArm, {0, 0, 10});
    Pose air = Ready(0.0);
    air.Height(kPelvisHeight + 0.14)
        .R(kLeftUpperLeg, {-5, 0, -22})
        .R(kRightUpperLeg, {-5, 0, 22})
        .R(kLeftLowerLeg, {10, 0, 0})
        .R(kRightLowerLeg, {10, 0, 0})
        .R(kLeftFoot, {20, 0, 22})
        .R(kRightFoot, {20, 0, -22})
        .R(kLeftUpperArm, {0, 0, -165})
        .R(kRightUpperArm, {0, 0, 165})
        .R(kHead, {-10, 0, 0});
    // Differs from air only in height, 0.46 instead of 0.64, so he lands with arms and legs still
    // spread. They close between 0.6 and 0.8, after the second jump, and he then rests until 1.6.
    Pose apart = air;
    apart.Height(kPelvisHeight - 0.04);
    return Clip(1.6, true, {{0.0, together}, {0.2, air}, {0.4, apart}, {0.6, air}, {0.8, together}, {1.6, together}});
}

}  // namespace

// The names have to match those the animators in main.cpp ask for. Dances are looked up as "Dance"
// plus a number, so the numbering must have no gaps.
std::vector<std::pair<std::string, Json>> SkaterClips() {
    return {{kClips + "Stand", Stand()},   {kClips + "RunStart", RunStart()}, {kClips + "Ride", Ride()},
            {kClips + "Idle", Idle()},     {kClips + "Dance1", Dance1()},     {kClips + "Dance2", Dance2()},
            {kClips + "Dance3", Dance3()}, {kClips + "Dance4", Dance4()},     {kClips + "Dance5", Dance5()},
            {kClips + "Dance6", Dance6()}, {kClips + "Dance7", Dance7()}};
}

}  // namespace tools::skater_gen
