/*
 * Holds the fixed tables of scenery kinds and themes, and derives asset paths from their names.
 * Info finds a kind's row and MeshPath builds on it; ThemeFor picks a row of Themes by level
 * number. Both tables have static storage, so the references handed out stay valid for the whole
 * run.
 */
#include "tools/scenery_gen/catalogue.h"

#include <stdexcept>

namespace tools::scenery {
namespace {

// Radius and height must cover what models.cpp builds. The tower's top slab reaches 2.35 on both
// axes, so its corners are 3.32 from the centre, inside 3.4.
constexpr KindInfo kKinds[] = {
    {Kind::Tree, "Tree", 1.4, 3.7},   {Kind::Pine, "Pine", 1.1, 4.6},   {Kind::Palm, "Palm", 2.0, 4.2},
    {Kind::Bush, "Bush", 1.0, 1.1},   {Kind::Rock, "Rock", 1.05, 1.0},  {Kind::Fence, "Fence", 1.6, 1.0},
    {Kind::House, "House", 3.0, 5.0}, {Kind::Tower, "Tower", 3.4, 9.0}, {Kind::LampPost, "LampPost", 0.65, 3.6},
    {Kind::Ramp, "Ramp", 1.75, 1.35}, {Kind::Pond, "Pond", 3.0, 0.1},
};

}  // namespace

// Searches by kind, so the rows may stand in any order; a kind without a row throws.
const KindInfo& Info(Kind kind) {
    for (const KindInfo& info : kKinds)
        if (info.kind == kind) return info;
    throw std::logic_error("no such scenery kind");
}

std::string MeshPath(Kind kind) { return std::string("Meshes/Scenery/") + Info(kind).name; }

const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = {
        {"Park",
         "#3E86D6",
         "#D2EAF6",
         "#9DB8D8",
         "#5E7A45",
         "#FFF6E6",
         38.0,
         115.0,
         5.0,
         {{Kind::Tree, 4.0},
          {Kind::Pine, 1.5},
          {Kind::Bush, 3.0},
          {Kind::Rock, 1.0},
          {Kind::Fence, 1.5},
          {Kind::LampPost, 1.0},
          {Kind::Ramp, 0.6},
          {Kind::Pond, 0.4}}},
        {"Town",
         "#5F8FC8",
         "#E6E2DA",
         "#AEB6C4",
         "#6E665C",
         "#FFF0DA",
         36.0,
         105.0,
         5.5,
         {{Kind::House, 3.0},
          {Kind::Tower, 1.6},
          {Kind::LampPost, 3.0},
          {Kind::Tree, 1.2},
          {Kind::Fence, 1.0},
          {Kind::Ramp, 1.2},
          {Kind::Bush, 0.8}}},
        {"Beach",
         "#2BA3E3",
         "#C8F0FA",
         "#A8D4E8",
         "#B09A6A",
         "#FFF2D0",
         40.0,
         125.0,
         5.5,
         {{Kind::Palm, 4.0},
          {Kind::Rock, 2.0},
          {Kind::Bush, 1.0},
          {Kind::Pond, 1.6},
          {Kind::House, 0.6},
          {Kind::Ramp, 0.5}}},
        {"Night",
         "#070D22",
         "#2A3B68",
         "#3C4C7A",
         "#1E2A30",
         "#9AA8E0",
         30.0,
         95.0,
         5.0,
         {{Kind::Pine, 2.5},
          {Kind::Tree, 1.5},
          {Kind::LampPost, 3.0},
          {Kind::Fence, 1.2},
          {Kind::Rock, 1.0},
          {Kind::House, 0.6}}},
    };
    return themes;
}

// Ordinary levels count from 1, so level 1 gets Park, level 4 Night and level 5 Park again, while
// bonus level 1 gets Town. Adding or reordering themes changes the look of existing levels.
const Theme& ThemeFor(int number, bool bonus) {
    const auto& themes = Themes();
    const int index = bonus ? number : number - 1;
    return themes[static_cast<std::size_t>(index) % themes.size()];
}

std::string GroundMaterial(const Theme& theme) { return std::string("Materials/World/Ground") + theme.name; }
std::string SceneryMaterial(const Theme& theme) { return std::string("Materials/World/Scenery") + theme.name; }

}  // namespace tools::scenery
