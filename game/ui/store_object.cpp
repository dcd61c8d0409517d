/*
 * Handles one store item's button: a press buys the item if needed, equips it, then refreshes the
 * marks across its department. Ownership and the worn choice are read from the preferences each
 * time they are asked for, so the object caches neither. DataManager holds the coins, and
 * UserConfigration puts the item on the skater. A purchase that fails ends the press before
 * anything is equipped.
 */
#include "game/ui/store_object.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/content/field_codec.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/data_manager.h"
#include "game/services/analytic_event_handler.h"
#include "game/services/store_manager.h"
#include "game/ui/department_object.h"
#include "game/world/user_configration.h"

namespace game {
namespace {

constexpr int32_t kOwned = 1;
constexpr const char* kFree = "0";

// "Skin", "Heat" or "Skate", as analytics reports the kind.
std::string_view TypeName(StoreObject::Type type) {
    // The names live in a static constexpr table, so the returned view stays valid. A value not in
    // the table gives an empty view.
    for (const auto& [value, name] : engine::EnumNames<StoreObject::Type>::values)
        if (value == type) return name;
    return {};
}

}  // namespace

GK_REGISTER_COMPONENT(StoreObject);

void StoreObject::Describe(engine::TypeBuilder<StoreObject>& b) {
    b.Field("image", &StoreObject::image)
        .Field("price", &StoreObject::price)
        .Field("index", &StoreObject::index)
        .Field("priceArea", &StoreObject::priceArea)
        .Field("department", &StoreObject::department)
        .Field("type", &StoreObject::type)
        .Field("equippedMark", &StoreObject::equippedMark)
        .Method("OnPressedAction", &StoreObject::OnPressedAction);
}

void StoreObject::Start() {
    // A free item hides its price from the start, although it is recorded as owned only on its
    // first press, when Buy runs with a cost of 0.
    if ((owned() || (price && price->text == kFree)) && priceArea) priceArea->SetActive(false);
    ShowEquipped();
}

// The stored choice defaults to 0, so before a choice is stored the item with index 0 counts as
// worn in its kind.
bool StoreObject::equipped() const {
    const char* key = type == Type::Heat    ? UserConfigration::kHeatKey
                      : type == Type::Skate ? UserConfigration::kSkateKey
                                            : UserConfigration::kSkinKey;
    return engine().preferences().GetInt(key, 0) == index;
}

void StoreObject::ShowEquipped() {
    if (equippedMark) equippedMark->SetActive(equipped());
}

bool StoreObject::owned() const { return engine().preferences().GetInt(ownershipKey(), 0) == kOwned; }

std::optional<int32_t> StoreObject::ParsedPrice() const {
    if (!price) return std::nullopt;
    const std::string& text = price->text;
    // Digits only: a sign or a space would let content pay the player or hide a typo.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int32_t value = 0;
    // Digits alone do not guarantee a fit: "300" gives 300, but "99999999999" exceeds int32_t,
    // from_chars reports an error and the price counts as unreadable.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void StoreObject::OnPressedAction() {
    if (!owned() && !Buy()) return;
    Equip();
    if (!department) return;
    department->SetColors();
    // ShowEquipped reads the stored choice, so this runs after Equip. Refreshing the whole list
    // also clears the mark on the item worn before.
    for (const auto& item : department->objectList)
        if (StoreObject* other = item ? item->GetComponent<StoreObject>() : nullptr) other->ShowEquipped();
}

bool StoreObject::Buy() {
    const std::optional<int32_t> cost = ParsedPrice();
    if (!cost) {
        engine::Log::Warning("StoreObject \"" + ownershipKey() + "\": price \"" + (price ? price->text : "") +
                             "\" is not a whole number of coins in decimal digits; the item cannot be bought");
        return false;
    }
    DataManager* data = DataManager::instance.get();
    // Too few coins fail without a log entry, unlike an unreadable price, which is a content
    // error. A balance equal to the cost is enough.
    if (!data || data->money < *cost) return false;

    // The cost is built from digits only, so it is not negative and negating it cannot overflow.
    // The payment comes before UpdateMoneyText so that the new balance is there to show.
    data->IncreaseMoney(-*cost);
    data->IncreaseGetItemData();
    if (AnalyticEventHandler::instance) AnalyticEventHandler::instance->SendGetItemCount(TypeName(type), index);
    if (StoreManager::instance) StoreManager::instance->UpdateMoneyText();
    engine().preferences().SetInt(ownershipKey(), kOwned);
    if (priceArea) priceArea->SetActive(false);
    return true;
}

// Passes the index to the setter for the item's kind. Without a UserConfigration instance the
// choice is left unchanged, though a purchase made just before stays recorded.
void StoreObject::Equip() {
    UserConfigration* user = UserConfigration::instance.get();
    if (!user) return;
    switch (type) {
        case Type::Skate: user->SetSkate(index); break;
        case Type::Heat: user->SetHeat(index); break;
        case Type::Skin: user->SetSkin(index); break;
    }
}

}  // namespace game
