#pragma once
// The five-slot shop: each slot pairs a hat texture with a skateboard texture, is bought once and
// then selected at will. Exactly one slot is equipped; its textures go onto the preview model's
// and the skater's materials. Slot states live under "Shop0" to "Shop4".

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace game {

class ShopController : public engine::Component {
public:
    static constexpr int kSlotCount = 5;
    // Stored slot states; any other value leaves its button as it is.
    static constexpr int32_t kNotBought = 0;
    static constexpr int32_t kBought = 1;
    static constexpr int32_t kEquipped = 2;

    static engine::Ref<ShopController> instance;

    std::shared_ptr<engine::Material> shopPanelHatMat;
    std::shared_ptr<engine::Material> shopPanelSkateMat;
    std::shared_ptr<engine::Material> playerHatMat;
    std::shared_ptr<engine::Material> playerSkateMat;
    engine::Ref<engine::GameObject> shopPanel;
    // The 3D preview, shown together with the panel.
    engine::Ref<engine::GameObject> shopObjects;
    // In slot order. Each has an Image tinted by its state and, as its first child, the price
    // tag with a Text label.
    std::vector<engine::Ref<engine::GameObject>> shopButtons;
    std::vector<std::shared_ptr<engine::Texture2D>> playerHatTextures;
    std::vector<std::shared_ptr<engine::Texture2D>> playerSkateTextures;
    engine::Color activeColor;
    engine::Color defaultColor;
    const std::array<int32_t, kSlotCount> shopPrices{0, 300, 600, 1000, 1500};

    void Awake() override;
    void Start() override;

    // Bound to the shop button and the shop's back button.
    void OpenShop();
    void BackFromShop();
    // Bound to the slot buttons with their slot index: buys the slot or selects it.
    void ShopItem(int32_t index);

    // Draws every button from its stored state and applies the equipped slot's textures.
    void SetShop();
    // The equipped slot becomes merely bought.
    void ResetShopItems();

    [[nodiscard]] static std::string SlotKey(int index) { return "Shop" + std::to_string(index); }

    static void Describe(engine::TypeBuilder<ShopController>& type);

private:
    void DrawButton(engine::GameObject& button, int index, int32_t state);
    void ApplyTextures(int index);
    void Equip(int32_t index);
};

}  // namespace game
