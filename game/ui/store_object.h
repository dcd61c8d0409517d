#pragma once
// The buy-or-equip button of one item in a store department. Ownership is stored under the
// item's own object name ("Heat0"), which its carousel gives it; the price is its label's text.
// A mark on the item shows whether the skater wears it (the appearance's stored choice).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/enum_names.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game {

class DepartmentObject;

class StoreObject : public engine::Component {
public:
    enum class Type { Skin = 0, Heat = 1, Skate = 2 };

    engine::Ref<engine::Image> image;
    // Decimal digits; "0" is a free item.
    engine::Ref<engine::Text> price;
    int32_t index = 0;
    engine::Ref<engine::GameObject> priceArea;
    engine::Ref<DepartmentObject> department;
    Type type = Type::Skin;
    // Shown while this is the item the skater wears.
    engine::Ref<engine::GameObject> equippedMark;

    void Start() override;

    // Bound to the item's button: buys the item if it is not owned yet, then equips it.
    void OnPressedAction();

    // The preference key of the item's ownership: its object's name.
    [[nodiscard]] const std::string& ownershipKey() const { return gameObject().name(); }
    [[nodiscard]] bool owned() const;
    // The price label as a whole number of coins; empty when it is not decimal digits.
    [[nodiscard]] std::optional<int32_t> ParsedPrice() const;
    // Whether the appearance's stored choice for this item's kind is this item.
    [[nodiscard]] bool equipped() const;
    // Shows or hides the mark by equipped().
    void ShowEquipped();

    static void Describe(engine::TypeBuilder<StoreObject>& type);

private:
    // Pays, counts and records the purchase; false when the item cannot be bought now.
    bool Buy();
    void Equip();
};

}  // namespace game

template <>
struct engine::EnumNames<game::StoreObject::Type> {
    static constexpr std::pair<game::StoreObject::Type, std::string_view> values[] = {
        {game::StoreObject::Type::Skin, "Skin"},
        {game::StoreObject::Type::Heat, "Heat"},
        {game::StoreObject::Type::Skate, "Skate"}};
};
