#pragma once
// The skater's figure: a hierarchy of bones, each a part with its own mesh, standing relaxed in
// its rest pose with its origin 0.35 above the road (where the runner holds the skater) and its
// soles on the board's deck. The clothes wear the body material, so a skin from the shop dresses
// him; the cap wears the hat material.

#include <string>
#include <utility>
#include <vector>

#include "tools/level_gen/json_out.h"

namespace tools::skater_gen {

using level_gen::Json;

// Bone paths below the animated object, as clips name them.
namespace bone {
inline const std::string kPelvis = "Pelvis";
inline const std::string kSpine = kPelvis + "/Spine";
inline const std::string kChest = kSpine + "/Chest";
inline const std::string kHead = kChest + "/Head";
inline const std::string kLeftUpperArm = kChest + "/LeftUpperArm";
inline const std::string kLeftLowerArm = kLeftUpperArm + "/LeftLowerArm";
inline const std::string kLeftHand = kLeftLowerArm + "/LeftHand";
inline const std::string kRightUpperArm = kChest + "/RightUpperArm";
inline const std::string kRightLowerArm = kRightUpperArm + "/RightLowerArm";
inline const std::string kRightHand = kRightLowerArm + "/RightHand";
inline const std::string kLeftUpperLeg = kPelvis + "/LeftUpperLeg";
inline const std::string kLeftLowerLeg = kLeftUpperLeg + "/LeftLowerLeg";
inline const std::string kLeftFoot = kLeftLowerLeg + "/LeftFoot";
inline const std::string kRightUpperLeg = kPelvis + "/RightUpperLeg";
inline const std::string kRightLowerLeg = kRightUpperLeg + "/RightLowerLeg";
inline const std::string kRightFoot = kRightLowerLeg + "/RightFoot";
}  // namespace bone

// The pelvis's place in the rest pose.
inline constexpr double kPelvisHeight = 0.5;

// Resource path and mesh, for every mesh the figure names.
[[nodiscard]] std::vector<std::pair<std::string, Json>> FigureMeshes();
// Resource path and material, for the materials of his own (face, hands, shoes).
[[nodiscard]] std::vector<std::pair<std::string, Json>> FigureMaterials();
// The figure's root bone (the pelvis and all below it), to be a child of an animated object.
[[nodiscard]] Json FigureBones();

}  // namespace tools::skater_gen
