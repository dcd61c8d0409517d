// The five-slot shop: the first start, buying a slot with coins, selecting a bought slot, and the
// buttons drawn from the stored slot states.

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/preferences.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ui/shop_controller.h"
#include "tests/game/ui/main_ui.h"
#include "tests/game/ui/shop_scene.h"

namespace game {
namespace {

using testing::Texture;

// Three different colours, so a tint read back tells whether the shop drew the button as equipped,
// drew it as not equipped or left it alone.
constexpr engine::Color kActive{1.0f, 0.8f, 0.2f, 1.0f};
constexpr engine::Color kDefault{0.9f, 0.9f, 0.9f, 1.0f};
// The tint a button has before the shop first draws it.
constexpr engine::Color kUndrawn{0.1f, 0.1f, 0.1f, 1.0f};

struct Slot {
    engine::GameObject* button = nullptr;
    engine::GameObject* priceTag = nullptr;
    engine::Text* price = nullptr;

    [[nodiscard]] engine::Color tint() const { return button->GetComponent<engine::Image>()->color; }
};

// Adds a shop to a running main scene. A test stores the keys it wants the shop to find, calls
// OpenShopScene, presses slots through ShopItem and then checks the outcome, mostly with
// ExpectEquipped.
class ShopSlotsTest : public testing::MainUiTest {
protected:
    // The menu (for its coin label) and a shop of `buttons` slots, through their start steps.
    ShopController& OpenShopScene(int buttons = ShopController::kSlotCount) {
        // This call runs a frame of its own, so the progress store and the menu have started
        // before the shop is created.
        testing::MainUi& m = StartMainScene(false);
        engine().BeginCreationBatch();
        shop = Object("Shop").AddComponent<ShopController>();
        // The panel and the preview start hidden, while the shop component sits on a separate
        // active object, so its start step runs although the shop is closed.
        panel = &Element("ShopPanel", m.canvas, false);
        preview = &Object("ShopObjects", nullptr, false);
        shop->shopPanel = engine::RefTo(panel);
        shop->shopObjects = engine::RefTo(preview);
        for (int i = 0; i < buttons; ++i) {
            // This reference is used only within the current pass, because the next emplace_back
            // may move the vector's elements.
            Slot& slot = slots.emplace_back();
            slot.button = &Element("Slot" + std::to_string(i), panel);
            slot.button->AddComponent<engine::Image>()->color = kUndrawn;
            // Child order matters: the price tag is child 0 and the caption child 1. One test
            // reads child 1 to see that writing the price left the caption alone.
            slot.priceTag = &Element("PriceTag", slot.button);
            // The "?" survives only if the shop never writes a price here, so tests can tell an
            // untouched label from a written one.
            slot.price = &Label("Price", slot.priceTag, "?");
            Label("Caption", slot.button, "caption");
            shop->shopButtons.push_back(engine::RefTo(slot.button));
        }
        // The texture tables get their full length even when fewer buttons are asked for, so a
        // short shop differs in its buttons alone.
        for (int i = 0; i < ShopController::kSlotCount; ++i) {
            shop->playerHatTextures.push_back(Texture("Hat" + std::to_string(i)));
            shop->playerSkateTextures.push_back(Texture("Skate" + std::to_string(i)));
        }
        // The two hat materials take the first two places and the two board materials the last
        // two. ExpectEquipped relies on this when it picks a texture table by index.
        shop->shopPanelHatMat = materials[0];
        shop->playerHatMat = materials[1];
        shop->shopPanelSkateMat = materials[2];
        shop->playerSkateMat = materials[3];
        shop->activeColor = kActive;
        shop->defaultColor = kDefault;
        engine().EndCreationBatch();
        Tick();
        return *shop;
    }

    // Slot `equipped` carries the equipped tint and textures; every other drawn slot the default
    // tint, with its price tag shown exactly while it is not bought.
    void ExpectEquipped(int equipped) {
        EXPECT_EQ(Stored("ActiveSkin"), equipped);
        // Indexes slots directly, so it may only be used when the scene was opened with all five
        // buttons.
        for (int i = 0; i < ShopController::kSlotCount; ++i) {
            // The fallback of 0 covers a slot with no stored key, such as slot 0 in the test of a
            // later start.
            const int32_t state = Stored(ShopController::SlotKey(i), 0);
            EXPECT_EQ(state == ShopController::kEquipped, i == equipped) << "slot " << i;
            const Slot& slot = slots[static_cast<std::size_t>(i)];
            EXPECT_EQ(slot.tint(), i == equipped ? kActive : kDefault) << "slot " << i;
            EXPECT_EQ(slot.priceTag->activeSelf(), state == ShopController::kNotBought) << "slot " << i;
        }
        // With slot 3 equipped, materials 0 and 1 must hold the hat texture at index 3, and
        // materials 2 and 3 the board texture at index 3.
        for (std::size_t m = 0; m < materials.size(); ++m)
            EXPECT_EQ(materials[m]->mainTexture,
                      (m < 2 ? shop->playerHatTextures : shop->playerSkateTextures)[static_cast<std::size_t>(equipped)])
                << "material " << m;
    }

    ShopController* shop = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* preview = nullptr;
    std::vector<Slot> slots;
    // The preview's hat, the skater's hat, the preview's board, the skater's board.
    std::array<std::shared_ptr<engine::Material>, 4> materials{
        std::make_shared<engine::Material>(), std::make_shared<engine::Material>(),
        std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
};

TEST_F(ShopSlotsTest, AFreshInstallationEquipsSlot0AndShowsThePricesOfTheOthers) {
    OpenShopScene();
    EXPECT_EQ(ShopController::instance.get(), shop);
    // This key records that the first-run set-up is done. Other tests store it beforehand to keep
    // that set-up from running.
    EXPECT_EQ(Stored("FirstLogin"), 1);
    EXPECT_EQ(Stored("Shop0"), ShopController::kEquipped);
    ExpectEquipped(0);
    std::vector<std::string> prices;
    for (int i = 1; i < 5; ++i) prices.push_back(slots[static_cast<std::size_t>(i)].price->text);
    EXPECT_EQ(prices, (std::vector<std::string>{"300", "600", "1000", "1500"}));
    EXPECT_EQ(slots[0].price->text, "?") << "a bought slot's price is not written";
    EXPECT_EQ(slots[1].button->transform().GetChild(1).gameObject().GetComponent<engine::Text>()->text, "caption");
}

TEST_F(ShopSlotsTest, ALaterStartKeepsTheStoredSlots) {
    Store("FirstLogin", 1);
    Store("Shop1", ShopController::kBought);
    // "ActiveSkin" is not stored, so the shop has to work out the equipped slot from this state.
    // ExpectEquipped(2) checks that it then writes the number back.
    Store("Shop2", ShopController::kEquipped);
    OpenShopScene();
    EXPECT_FALSE(engine().preferences().HasKey("Shop0")) << "the first-run set-up ran before";
    ExpectEquipped(2);
    // Slot 0 has no stored state here and counts as not bought, so its price of 0 is written out.
    EXPECT_EQ(slots[0].price->text, "0");
    EXPECT_EQ(slots[3].price->text, "1000");
}

struct PurchaseCase {
    int32_t coins;
    bool bought;
    // GoogleTest finds this overload through the argument's type and prints "999 coins" where it
    // would otherwise dump the bytes of the struct.
    friend void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.coins << " coins"; }
};

class ShopPurchaseTest : public ShopSlotsTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchaseTest, BuyingSlot3TakesItsPriceOnlyWhenTheBalanceCoversIt) {
    const PurchaseCase& c = GetParam();
    Store("CurrentMoney", c.coins);
    OpenShopScene();
    ASSERT_EQ(ui_.menuMoneyText->text, std::to_string(c.coins));

    shop->ShopItem(3);

    // A balance of 1000 pays the price of 1000 and leaves 0, while 999 falls short and is kept in
    // full.
    const int32_t balance = c.bought ? 0 : c.coins;
    EXPECT_EQ(Stored("CurrentMoney"), balance);
    // The balance is held by the preferences and the data manager and shown by the menu label. All
    // three must agree right after the press, with no frame in between.
    EXPECT_EQ(DataManager::instance->money, balance);
    EXPECT_EQ(ui_.menuMoneyText->text, std::to_string(balance)) << "at once, not at the next text poll";
    EXPECT_EQ(Stored("Shop3", 0), c.bought ? ShopController::kEquipped : ShopController::kNotBought);
    EXPECT_EQ(Stored("Shop0"), c.bought ? ShopController::kBought : ShopController::kEquipped);
    ExpectEquipped(c.bought ? 3 : 0);
}

// The two balances lie on either side of the condition, so asking for more than the price, or
// being one coin too lenient, fails a case. Test names may not contain spaces, hence "999Coins".
INSTANTIATE_TEST_SUITE_P(Balances, ShopPurchaseTest,
                         ::testing::Values(PurchaseCase{999, false}, PurchaseCase{1000, true}),
                         [](const auto& info) { return std::to_string(info.param.coins) + "Coins"; });

TEST_F(ShopSlotsTest, SelectingABoughtSlotCostsNothingAndMovesTheEquippedMark) {
    // 50 coins would not cover slot 4's price of 1500, so the selection can only succeed if a
    // bought slot is not charged for.
    Store("CurrentMoney", 50);
    Store("FirstLogin", 1);
    Store("Shop0", ShopController::kEquipped);
    Store("Shop4", ShopController::kBought);
    OpenShopScene();

    shop->ShopItem(4);
    EXPECT_EQ(Stored("Shop4"), ShopController::kEquipped);
    EXPECT_EQ(Stored("Shop0"), ShopController::kBought);
    EXPECT_EQ(Stored("CurrentMoney"), 50);
    ExpectEquipped(4);

    // Going back shows that the slot left behind returns to bought and not to unbought, and that
    // slot 0 can be equipped again.
    shop->ShopItem(0);
    EXPECT_EQ(Stored("Shop4"), ShopController::kBought);
    ExpectEquipped(0);
}

TEST_F(ShopSlotsTest, TheEquippedSlotAndAnUnknownStateIgnoreAPress) {
    Store("CurrentMoney", 5000);
    // The first-run set-up still runs here, as "FirstLogin" is not stored. It equips slot 0 but
    // must leave this 7 in place.
    Store("Shop2", 7);
    OpenShopScene();
    EXPECT_EQ(slots[2].tint(), kUndrawn) << "a state the shop does not know leaves its button as it is";
    EXPECT_EQ(slots[2].price->text, "?");
    EXPECT_TRUE(slots[2].priceTag->activeSelf());

    shop->ShopItem(0);
    // 5000 coins would cover slot 2's price of 600, so the unchanged balance shows that the press
    // was ignored because of the state, not for want of money.
    shop->ShopItem(2);

    // The values are checked one by one because ExpectEquipped wants the default tint on slot 2,
    // which keeps its undrawn one.
    EXPECT_EQ(Stored("CurrentMoney"), 5000);
    EXPECT_EQ(Stored("Shop0"), ShopController::kEquipped);
    EXPECT_EQ(Stored("Shop2"), 7);
    EXPECT_EQ(Stored("ActiveSkin"), 0);
}

TEST_F(ShopSlotsTest, OpenShowsAndBackHidesThePanelAndThePreview) {
    OpenShopScene();
    shop->OpenShop();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(preview->activeSelf());
    shop->BackFromShop();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(preview->activeSelf());
}

TEST_F(ShopSlotsTest, ASlotIndexOutsideTheFiveWarnsAndChangesNothing) {
    Store("CurrentMoney", 5000);
    OpenShopScene();
    // Drops whatever was logged during the start, so the two warnings counted below belong to the
    // two presses: one index just past the last slot and one just before the first.
    log.Clear();
    shop->ShopItem(5);
    shop->ShopItem(-1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_EQ(Stored("CurrentMoney"), 5000);
    ExpectEquipped(0);
}

TEST_F(ShopSlotsTest, AShopWithoutFiveButtonsWarnsAtStartAndDrawsTheButtonsItHas) {
    OpenShopScene(3);
    std::size_t warnings = 0;
    // Other components may warn during the start as well, so only lines that begin with the shop's
    // own name are counted.
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Warning && line.text.starts_with("ShopController \"Shop\"")) ++warnings;
    EXPECT_EQ(warnings, 1u);
    // The first and the last of the three buttons are checked, which shows that drawing reaches
    // the end of the short list.
    EXPECT_EQ(slots[0].tint(), kActive);
    EXPECT_EQ(slots[2].price->text, "600");
}

}  // namespace
}  // namespace game
