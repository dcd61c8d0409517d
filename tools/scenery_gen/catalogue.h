#pragma once
// The world around the road: the kinds of scenery the scenery generator models and the level
// generator places, and the looks (themes) a level can take. Both tools read this one table, so
// a kind's footprint is the one its mesh was made to.

#include <string>
#include <vector>

namespace tools::scenery {

enum class Kind { Tree, Pine, Palm, Bush, Rock, Fence, House, Tower, LampPost, Ramp, Pond };

struct KindInfo {
    Kind kind;
    const char* name;  // also its mesh's name, "Meshes/Scenery/<name>"
    double radius;     // of the circle on the ground that holds it
    double height;
};

[[nodiscard]] const KindInfo& Info(Kind kind);
[[nodiscard]] std::string MeshPath(Kind kind);

// Colours as "#RRGGBB".
struct Theme {
    const char* name;  // "Park"; its materials are Materials/World/Ground<name> and Scenery<name>
    const char* skyTop;
    const char* skyHorizon;
    const char* ambientSky;
    const char* ambientGround;
    const char* sun;
    double fogStart;
    double fogEnd;
    double spacing;                              // along the road between two pieces of scenery on one side, on average
    std::vector<std::pair<Kind, double>> kinds;  // with their weights
};

[[nodiscard]] const std::vector<Theme>& Themes();
// Consecutive levels never share a theme; bonus levels go round the themes by their own number.
[[nodiscard]] const Theme& ThemeFor(int number, bool bonus);

[[nodiscard]] std::string GroundMaterial(const Theme& theme);
[[nodiscard]] std::string SceneryMaterial(const Theme& theme);

inline constexpr const char* kGroundMesh = "Meshes/World/Ground";
inline constexpr double kGroundHalfSize = 400.0;
inline constexpr const char* kKerbMaterial = "Materials/World/Kerb";
inline constexpr const char* kPondMaterial = "Materials/World/Pond";

}  // namespace tools::scenery
