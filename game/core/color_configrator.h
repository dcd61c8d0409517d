#pragma once
// The colour configuration: the road's colours for normal and bonus levels and the board's
// effect colours. It is an asset of its own, a .json file under the content folder named by its
// resource path from a component field ("colorConfigurator": "Config/ColorConfigrator"):
//   {"defaultWayAroundColor": [r, g, b, a], "defaultWayMiddleColor": "#RRGGBB",
//    "skateParticleColors": [...], "skateTrailColors": [...], "bonusWayAroundColors": [...],
//    "bonusWayMiddleColors": [...], "bonusTrailColor": [...]}
// A key left out keeps its default (white, or an empty list); an unknown key is an error.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/field_codec.h"
#include "engine/content/load_context.h"
#include "engine/core/math.h"

namespace engine {
class Resources;
}

namespace game {

class ColorConfigrator {
public:
    std::string path;  // the resource path it was read from

    engine::Color defaultWayAroundColor;
    engine::Color defaultWayMiddleColor;
    std::vector<engine::Color> skateParticleColors;
    std::vector<engine::Color> skateTrailColors;  // indexed like skateParticleColors
    std::vector<engine::Color> bonusWayAroundColors;
    std::vector<engine::Color> bonusWayMiddleColors;  // indexed like bonusWayAroundColors
    std::vector<engine::Color> bonusTrailColor;

    // Reads content/<path>.json; nullptr after error lines naming the file and the key.
    [[nodiscard]] static std::shared_ptr<const ColorConfigrator> Load(engine::Resources& resources,
                                                                      std::string_view path);
};

}  // namespace game

template <>
struct engine::FieldCodec<std::shared_ptr<const game::ColorConfigrator>> {
    static bool Read(const nlohmann::json& j, std::shared_ptr<const game::ColorConfigrator>& out,
                     engine::LoadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<const game::ColorConfigrator>& value);
};
