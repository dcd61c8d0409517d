// The shipped shop content: the five-slot shop panel and the store panel with its three
// carousels, loaded from content/UI and played through their buttons.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/preferences.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/data_manager.h"
#include "game/services/store_manager.h"
#include "game/ui/department_object.h"
#include "game/ui/shop_controller.h"
#include "game/ui/store_object.h"
#include "game/world/user_configration.h"

namespace game {
namespace {

constexpr float kFrame = 1 / 60.f;

// The empty check is needed because all_of is true for an empty range. "400" passes, while a sign,
// a point or a space fails.
[[nodiscard]] bool IsDecimalDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Runs a real engine on the content directory of the source tree, so the template files and the
// code that reads them are tested together. A test places one template, presses its buttons by
// path and then reads the preferences, labels and materials.
class ShopContentTest : public ::testing::Test {
protected:
    ShopContentTest() {
        engine::EngineConfig config;
        config.contentDir = std::filesystem::path(GK_SOURCE_DIR) / "content";
        engine_ = std::make_unique<engine::Engine>(std::move(config));
    }

    [[nodiscard]] engine::Engine& engine() { return *engine_; }

    // The template built as a root, after the progress store (and the coins it finds) exist.
    engine::GameObject& Place(const std::string& path, int32_t coins) {
        engine().preferences().SetInt("CurrentMoney", coins);
        engine().CreateGameObject("DataManager").AddComponent<DataManager>();
        const auto prefab = engine().resources().LoadPrefab(path);
        EXPECT_NE(prefab, nullptr) << path;
        // Any error logged so far fails the test even if a prefab came back. The first captured
        // line, if there is one, goes into the failure message.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << (log.Texts().empty() ? "" : log.Texts().front());
        // EXPECT only records a failure, and ASSERT cannot be used in a function that returns a
        // value, so the exception ends the test before the null prefab is dereferenced.
        if (!prefab) throw std::runtime_error("cannot load " + path);
        engine::GameObject& root = *engine().Instantiate(*prefab, engine::Vector3(0.0f), engine::Identity(), nullptr);
        engine().Tick(kFrame);
        return root;
    }

    // Advances in whole frames until the clock reaches the mark, so it may overshoot by up to a
    // frame. One second takes about 60 frames.
    void RunFor(float seconds) {
        const double until = engine().time().elapsed + seconds;
        while (engine().time().elapsed < until) engine().Tick(kFrame);
    }

    // Insists on what a player would need: the path resolves, a button is there, and it is active
    // and enabled, so a button on a hidden panel fails. A failed ASSERT leaves only this function,
    // and the calling test carries on.
    void Click(engine::GameObject& root, const std::string& path) {
        engine::Transform* target = root.transform().Find(path);
        ASSERT_NE(target, nullptr) << path;
        auto* button = target->gameObject().GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->isActiveAndEnabled()) << path;
        button->Click();
    }

    // The skater's appearance with five hats, so that equipping a hat has somewhere to go.
    UserConfigration& AddAppearance() {
        auto* user = engine().CreateGameObject("Player").AddComponent<UserConfigration>();
        user->heatMaterial = std::make_shared<engine::Material>();
        // Each texture is a separate object, so comparing pointers tells which hat is worn. The
        // index is the hat's number: Heat2 should put heats[2] on the material.
        for (int i = 0; i < 5; ++i) user->heats.push_back(std::make_shared<engine::Texture2D>());
        return *user;
    }

    // Declared before engine_, so it is constructed first and destroyed last, and is listening
    // while the engine starts up and shuts down.
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ShopContentTest, TheShopPanelSellsItsFiveSlotsThroughItsButtons) {
    engine::GameObject& root = Place("UI/ShopPanel", 300);
    ShopController* shop = root.GetComponent<ShopController>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->shopButtons.size(), 5u);
    ASSERT_EQ(shop->playerHatTextures.size(), 5u);
    ASSERT_EQ(shop->playerSkateTextures.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NE(shop->playerHatTextures[i], nullptr);
        EXPECT_NE(shop->playerSkateTextures[i], nullptr);
    }
    const std::vector<std::shared_ptr<engine::Material>> materials{shop->shopPanelHatMat, shop->shopPanelSkateMat,
                                                                   shop->playerHatMat, shop->playerSkateMat};
    for (const auto& material : materials) ASSERT_NE(material, nullptr);
    // The preview and the skater need a hat material each, because with a shared one a change to
    // either would show on both.
    EXPECT_NE(shop->shopPanelHatMat, shop->playerHatMat);
    EXPECT_NE(shop->activeColor, shop->defaultColor);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

    std::vector<std::string> prices;
    // The price is under each button's first child. The panel is still hidden at this point, so
    // the search has to include inactive objects.
    for (const auto& button : shop->shopButtons)
        prices.push_back(button->transform().GetChild(0).gameObject().GetComponentInChildren<engine::Text>(true)->text);
    // Slot 0 is left out: a fresh start equips it, and the shop does not write a price for a slot
    // that is already bought.
    EXPECT_EQ(std::vector<std::string>(prices.begin() + 1, prices.end()),
              (std::vector<std::string>{"300", "600", "1000", "1500"}));
    EXPECT_FALSE(shop->shopPanel->activeSelf());
    EXPECT_FALSE(shop->shopObjects->activeSelf());

    shop->OpenShop();
    EXPECT_TRUE(shop->shopObjects->activeSelf());
    // Slot 1 costs 300 and the balance is exactly 300, so the purchase goes through and leaves 0.
    // The same press also equips the slot, which puts its textures on the materials.
    Click(root, "ShopCanvas/ShopPanel/Slot1");
    EXPECT_EQ(engine().preferences().GetInt("CurrentMoney"), 0);
    EXPECT_EQ(engine().preferences().GetInt("Shop1"), ShopController::kEquipped);
    EXPECT_EQ(shop->playerHatMat->mainTexture, shop->playerHatTextures[1]);
    EXPECT_EQ(shop->shopPanelSkateMat->mainTexture, shop->playerSkateTextures[1]);

    Click(root, "ShopCanvas/ShopPanel/BackButton");
    EXPECT_FALSE(shop->shopPanel->activeSelf());
    EXPECT_FALSE(shop->shopObjects->activeSelf());
}

TEST_F(ShopContentTest, TheStorePanelBuildsThreeDepartmentsOfPicturesNamedByTheirPrices) {
    engine::GameObject& panel = Place("UI/StorePanel", 0);
    ASSERT_FALSE(panel.activeSelf()) << "hidden until opened";
    // The panel is hidden after loading, so it is opened and run for a second before its
    // departments are examined.
    panel.GetComponent<StoreManager>()->OnPressOpenPanel();
    engine().Tick(kFrame);
    RunFor(1.0f);

    const auto departments = panel.GetComponentsInChildren<DepartmentObject>();
    ASSERT_EQ(departments.size(), 3u);
    std::vector<StoreObject::Type> types;
    for (const DepartmentObject* department : departments) {
        const std::string title = department->titleText->text;
        // Each picture becomes one item in the row, so the two lists must have the same length.
        ASSERT_EQ(department->objectList.size(), department->objects.size()) << title;
        ASSERT_FALSE(department->objects.empty()) << title;
        EXPECT_EQ(department->objects.front()->name, "0") << title << ": the first item is free";
        for (const auto& picture : department->objects)
            EXPECT_TRUE(IsDecimalDigits(picture->name)) << title << ": picture " << picture->name;
        // The container is five cells wide, each 160 plus the padding. A padding of 10 would give
        // 170 * 5 = 850.
        EXPECT_EQ(department->objectsContainer->rect().width, (160.0f + department->padding) * 5);
        const StoreObject* item = department->objectList.front()->GetComponent<StoreObject>();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->image && item->price && item->priceArea) << title;
        types.push_back(item->type);
        for (const auto* arrow : {department->leftButton.get(), department->rightButton.get()}) {
            ASSERT_NE(arrow, nullptr) << title;
            // Each arrow has one listener, aimed at its own department. An arrow still pointing at
            // another carousel would fail the next check.
            ASSERT_EQ(arrow->onClick.size(), 1u) << title;
            EXPECT_EQ(arrow->onClick[0].target.get(), &department->gameObject());
        }
    }
    // The types were collected in the order the departments were found, so a change in that order
    // fails here too.
    EXPECT_EQ(types, (std::vector<StoreObject::Type>{StoreObject::Type::Skin, StoreObject::Type::Heat,
                                                     StoreObject::Type::Skate}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ShopContentTest, AHatBoughtWithStoredCoinsIsEquippedAndTheCoinLabelCountsToTheNewBalance) {
    UserConfigration& user = AddAppearance();
    engine::GameObject& panel = Place("UI/StorePanel", 1000);
    panel.GetComponent<StoreManager>()->OnPressOpenPanel();
    engine().Tick(kFrame);
    RunFor(1.0f);
    // Held by reference so that the same label can be read before the purchase and again after it.
    const engine::Text& coins = *panel.transform().Find("CoinBar/MoneyText")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(coins.text, "1000");
    const auto& hats = *panel.transform().Find("HeatDepartment")->gameObject().GetComponent<DepartmentObject>();
    // Found by name and not by position, because the row's order changes as the carousel turns.
    const auto item = std::find_if(hats.objectList.begin(), hats.objectList.end(),
                                   [](const auto& rect) { return rect->gameObject().name() == "Heat2"; });
    ASSERT_NE(item, hats.objectList.end());
    const StoreObject& hat = *(*item)->template GetComponent<StoreObject>();
    ASSERT_EQ(hat.price->text, "400");
    ASSERT_TRUE(hat.priceArea->activeSelf());

    Click(panel, "HeatDepartment/Container/Heat2");

    const engine::Preferences& prefs = engine().preferences();
    // "heat" holds the number of the hat being worn, while "Heat2" marks that one item as owned.
    // The price of 400 comes off 1000 and leaves 600.
    EXPECT_EQ(prefs.GetInt("heat"), 2);
    EXPECT_EQ(prefs.GetInt("Heat2"), 1);
    EXPECT_EQ(prefs.GetInt("CurrentMoney"), 600);
    EXPECT_EQ(prefs.GetInt("GetItemDataCount"), 1);
    EXPECT_EQ(user.heatMaterial->mainTexture, user.heats[2]);
    EXPECT_FALSE(hat.priceArea->activeSelf());
    // The stored balance is already 600, but the label counts towards it over time, so it is read
    // only after two seconds.
    RunFor(2.0f);
    EXPECT_EQ(coins.text, "600");

    // Comparing slot 2 before and after the press shows that the row has moved, without fixing the
    // direction.
    const std::string centre = hats.objectList[2]->gameObject().name();
    Click(panel, "HeatDepartment/RightButton");
    EXPECT_NE(hats.objectList[2]->gameObject().name(), centre);
    Click(panel, "BackButton");
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace game
