#pragma once
// Marks an obstacle's root object with its kind; the runner reads the kind when the skater
// crashes and removes the obstacle when the player continues.

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/content/enum_names.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace game {

class ObsController : public engine::Component {
public:
    // The names are reported to analytics as they stand.
    enum class Type : int32_t {
        SingleCube = 0,
        MultiCube = 1,
        Bracket = 2,
        CircleAsC = 3,
        GiletteAsS = 4,
        GiletteSimple = 5,
        GiletteTriple = 6,
        ScalingBarrier = 7,
        GiletterSpinner = 8,
        RollerBall = 9,
        Hammer = 10,
        Cylinders = 11,
        Slap = 12,
        WashKiller = 13,
        Axe = 14,
        AxesPlatform = 15,
        RollerGilette = 16,
        Sausage = 17,
    };

    Type type = Type::SingleCube;

    // Destroys this obstacle's object with all its children (and so all its colliders).
    void DestroyObject();

    static void Describe(engine::TypeBuilder<ObsController>& type);
};

// The value's name; "" for a value outside the enumeration.
[[nodiscard]] const char* ToString(ObsController::Type type) noexcept;

}  // namespace game

template <>
struct engine::EnumNames<game::ObsController::Type> {
    using Type = game::ObsController::Type;
    static constexpr std::pair<Type, std::string_view> values[] = {
        {Type::SingleCube, "SingleCube"},
        {Type::MultiCube, "MultiCube"},
        {Type::Bracket, "Bracket"},
        {Type::CircleAsC, "CircleAsC"},
        {Type::GiletteAsS, "GiletteAsS"},
        {Type::GiletteSimple, "GiletteSimple"},
        {Type::GiletteTriple, "GiletteTriple"},
        {Type::ScalingBarrier, "ScalingBarrier"},
        {Type::GiletterSpinner, "GiletterSpinner"},
        {Type::RollerBall, "RollerBall"},
        {Type::Hammer, "Hammer"},
        {Type::Cylinders, "Cylinders"},
        {Type::Slap, "Slap"},
        {Type::WashKiller, "WashKiller"},
        {Type::Axe, "Axe"},
        {Type::AxesPlatform, "AxesPlatform"},
        {Type::RollerGilette, "RollerGilette"},
        {Type::Sausage, "Sausage"},
    };
};
