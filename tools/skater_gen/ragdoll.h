#pragma once
// The skater's ragdoll: his figure's parts cut into eleven bodies of a person's weights (74 kg
// in all), joined at the hips, knees, waist, shoulders, elbows and neck with the angles those
// bend, each body with a box or ball that rests on the road. Made from the figure's bones, so it
// wears what he rides in.

#include <string>

#include "tools/skater_gen/figure.h"

namespace tools::skater_gen {

// The ragdoll object `name` ("RagdollBody"), inactive, its joints naming their bodies by path
// from the skater's root. Its first five bodies are LeftLeg, RightLeg, Pelvis, Torso and Head,
// the ones the crash pushes.
[[nodiscard]] Json Ragdoll(const std::string& name);

}  // namespace tools::skater_gen
