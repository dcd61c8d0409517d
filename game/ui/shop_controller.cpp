/*
 * Keeps the shop's slot states in the preferences and redraws the buttons and materials from them.
 * A press arrives in ShopItem, which either takes the price or accepts an owned slot; Equip then
 * rewrites the stored states and SetShop draws them again. Drawing is also what applies the look:
 * the button found equipped puts its textures on the materials. The states therefore have to be
 * written before SetShop is called. The coins are taken through DataManager, and UIController
 * refreshes the money label afterwards.
 */
#include "game/ui/shop_controller.h"

#include <cstddef>

#include "engine/content/field_codec.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/data_manager.h"
#include "game/ui/ui_controller.h"

namespace game {
namespace {

constexpr const char* kFirstLoginKey = "FirstLogin";
constexpr const char* kActiveSkinKey = "ActiveSkin";
constexpr const char* kMoneyKey = "CurrentMoney";

template <class T>
[[nodiscard]] std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& table, int index) {
    // Gives null for an index outside the table, so a texture list that is too short leaves its
    // slot without a texture instead of being read past its end.
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

void SetMainTexture(const std::shared_ptr<engine::Material>& material,
                    const std::shared_ptr<engine::Texture2D>& texture) {
    if (material) material->mainTexture = texture;
}

}  // namespace

engine::Ref<ShopController> ShopController::instance;

GK_REGISTER_COMPONENT(ShopController);

void ShopController::Describe(engine::TypeBuilder<ShopController>& b) {
    b.Field("shopPanelHatMat", &ShopController::shopPanelHatMat)
        .Field("shopPanelSkateMat", &ShopController::shopPanelSkateMat)
        .Field("playerHatMat", &ShopController::playerHatMat)
        .Field("playerSkateMat", &ShopController::playerSkateMat)
        .Field("shopPanel", &ShopController::shopPanel)
        .Field("shopObjects", &ShopController::shopObjects)
        .Field("shopButtons", &ShopController::shopButtons)
        .Field("playerHatTextures", &ShopController::playerHatTextures)
        .Field("playerSkateTextures", &ShopController::playerSkateTextures)
        .Field("activeColor", &ShopController::activeColor)
        .Field("defaultColor", &ShopController::defaultColor)
        .Method("OpenShop", &ShopController::OpenShop)
        .Method("BackFromShop", &ShopController::BackFromShop)
        .Method("ShopItem", &ShopController::ShopItem);
}

void ShopController::Awake() { instance = engine::RefTo(this); }

void ShopController::Start() {
    if (shopButtons.size() != kSlotCount || playerHatTextures.size() != kSlotCount ||
        playerSkateTextures.size() != kSlotCount)
        engine::Log::Warning("ShopController \"" + gameObject().name() + "\": shopButtons, playerHatTextures and " +
                             "playerSkateTextures need five entries each; slots without one stay as they are");
    engine::Preferences& prefs = engine().preferences();
    // On the first run slot 0, whose price is 0, is made the equipped one. The flag stored next
    // keeps later starts from equipping it again over the player's choice.
    if (prefs.GetInt(kFirstLoginKey, 0) == 0) {
        prefs.SetInt(SlotKey(0), kEquipped);
        prefs.SetInt(kFirstLoginKey, 1);
    }
    SetShop();
}

void ShopController::OpenShop() {
    if (shopPanel) shopPanel->SetActive(true);
    if (shopObjects) shopObjects->SetActive(true);
}

void ShopController::BackFromShop() {
    if (shopPanel) shopPanel->SetActive(false);
    if (shopObjects) shopObjects->SetActive(false);
}

void ShopController::SetShop() {
    const engine::Preferences& prefs = engine().preferences();
    // An empty reference is skipped but still counted, so the buttons after it keep their own slot
    // numbers.
    for (std::size_t i = 0; i < shopButtons.size(); ++i)
        if (engine::GameObject* button = shopButtons[i].get()) {
            const int index = static_cast<int>(i);
            DrawButton(*button, index, prefs.GetInt(SlotKey(index), kNotBought));
        }
}

// Shows one slot's state: the price tag only while it is not bought, the active tint only while it
// is equipped. Drawing an equipped slot has side effects too, as it stores the index as the active
// skin and changes the materials. An unknown state returns before anything is touched.
void ShopController::DrawButton(engine::GameObject& button, int index, int32_t state) {
    if (state != kNotBought && state != kBought && state != kEquipped) return;
    const engine::Transform& slot = button.transform();
    engine::GameObject* priceTag = slot.childCount() > 0 ? &slot.GetChild(0).gameObject() : nullptr;
    if (priceTag) priceTag->SetActive(state == kNotBought);
    if (auto* image = button.GetComponent<engine::Image>())
        image->color = state == kEquipped ? activeColor : defaultColor;

    // The button list comes from content and may be longer than the price table; the index test
    // keeps a sixth button from reading beyond the five prices.
    if (state == kNotBought && priceTag && index < kSlotCount)
        if (auto* label = priceTag->GetComponentInChildren<engine::Text>(true))
            label->text = std::to_string(shopPrices[static_cast<std::size_t>(index)]);
    if (state == kEquipped) {
        engine().preferences().SetInt(kActiveSkinKey, index);
        ApplyTextures(index);
    }
}

// Hat and skate are looked up separately, so when one of them is missing the other is still
// applied and the materials of the missing one keep their texture.
void ShopController::ApplyTextures(int index) {
    if (const auto hat = At(playerHatTextures, index)) {
        SetMainTexture(shopPanelHatMat, hat);
        SetMainTexture(playerHatMat, hat);
    }
    if (const auto skate = At(playerSkateTextures, index)) {
        SetMainTexture(shopPanelSkateMat, skate);
        SetMainTexture(playerSkateMat, skate);
    }
}

void ShopController::ResetShopItems() {
    engine::Preferences& prefs = engine().preferences();
    for (int i = 0; i < kSlotCount; ++i)
        if (prefs.GetInt(SlotKey(i), kNotBought) == kEquipped) prefs.SetInt(SlotKey(i), kBought);
}

// The old slot is demoted first. In the other order the reset would find the new slot equipped as
// well and turn it back to merely bought, leaving none equipped.
void ShopController::Equip(int32_t index) {
    ResetShopItems();
    engine().preferences().SetInt(SlotKey(index), kEquipped);
    SetShop();
}

void ShopController::ShopItem(int32_t index) {
    if (index < 0 || index >= kSlotCount) {
        engine::Log::Warning("ShopController \"" + gameObject().name() + "\": ShopItem(" + std::to_string(index) +
                             ") names no slot; slots are 0 to 4");
        return;
    }
    const int32_t state = engine().preferences().GetInt(SlotKey(index), kNotBought);
    if (state == kBought) {
        Equip(index);
        return;
    }
    // A slot that is already equipped stops here, as does one with an unknown state, so neither
    // can be charged.
    if (state != kNotBought) return;
    // For index 2 the price is 600: a stored balance of 599 ends the purchase without a change,
    // while 600 is enough and goes on to pay and equip.
    const int32_t price = shopPrices[static_cast<std::size_t>(index)];
    DataManager* data = DataManager::instance.get();
    // Without the progress store the price cannot be taken, so nothing is sold.
    if (!data || engine().preferences().GetInt(kMoneyKey, 0) < price) return;
    data->IncreaseMoney(-price);
    Equip(index);
    // SetMoney reads the amount from DataManager, so it has to follow the payment to show the
    // reduced balance.
    if (UIController::instance) UIController::instance->SetMoney();
}

}  // namespace game
