// The store's department items: buying with coins, equipping what is owned, and prices that are
// not prices.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/preferences.h"
#include "engine/core/log.h"
#include "game/core/data_manager.h"
#include "game/ui/department_object.h"
#include "game/ui/store_object.h"
#include "tests/game/ui/shop_scene.h"

namespace game {
namespace {

// Holds the set-up shared by the item tests. A test first writes its starting state with Store,
// then calls Open, then takes an item out of the department by title plus index ("Heat1" is the
// second price in the list).
class StoreItemTest : public testing::ShopSceneTest {
protected:
    // The progress store, the skater, the coin counter and one carousel, through their start
    // steps and starting turns.
    DepartmentObject& Open(const std::string& title, const std::vector<std::string>& prices) {
        // Preferences a test needs have to be written before this point, because the objects read
        // coins, choices and ownership while they start. The later Tick runs those start steps,
        // and the extra second lets the carousel finish its starting turns before anything is
        // pressed.
        AddDataManager();
        user = &AddAppearance();
        AddStoreManager();
        DepartmentObject& department = AddDepartment(title, prices);
        Tick();
        RunFor(1.0f);
        return department;
    }

    // Runs until the coin label stops counting.
    void SettleCoinLabel() { RunFor(2.0f); }

    [[nodiscard]] static bool TagShown(const StoreObject& item) { return item.priceArea->activeSelf(); }

    // Null until Open has run; the tests compare its texture lists with what the materials carry.
    UserConfigration* user = nullptr;
};

TEST_F(StoreItemTest, AnItemBoughtWithExactlyItsPriceIsPaidCountedOwnedAndEquipped) {
    // Exactly the price of Heat1, so 250 - 250 = 0 proves that equality is enough to buy.
    Store("CurrentMoney", 250);
    DepartmentObject& department = Open("Heat", {"0", "250", "400"});
    StoreObject& item = Item(department, "Heat1");
    ASSERT_TRUE(TagShown(item));

    item.OnPressedAction();

    EXPECT_EQ(Stored("CurrentMoney"), 0);
    EXPECT_EQ(DataManager::instance->money, 0);
    EXPECT_EQ(Stored("GetItemDataCount"), 1);
    EXPECT_EQ(Stored("Heat1"), 1);
    EXPECT_FALSE(TagShown(item));
    EXPECT_EQ(Stored("heat"), 1) << "a purchase equips the item at once";
    // The index in the item's name is also the index into the texture list: Heat1 puts heats[1] on
    // the material.
    EXPECT_EQ(heatMaterial->mainTexture, user->heats[1]);
    for (std::size_t slot = 0; slot < department.objectList.size(); ++slot)
        EXPECT_EQ(Opacity(*department.objectList[slot]),
                  static_cast<int>(slot) == department.activeIndex ? 1.0f : 0.75f)
            << "the carousel re-tints its items";
    // The stored balance drops at once, but the label counts down over several frames, so its text
    // is compared only after this wait.
    SettleCoinLabel();
    EXPECT_EQ(coinLabel->text, "0");
}

TEST_F(StoreItemTest, OneCoinTooFewBuysNothing) {
    Store("CurrentMoney", 249);
    // Two starting turns leave the opaque item off the centre, where SetColors would move it.
    Store("heat", 3);
    DepartmentObject& department = Open("Heat", {"0", "250", "400"});
    StoreObject& item = Item(department, "Heat1");
    const auto opacities = [&] {
        std::vector<float> values;
        for (const auto& slot : department.objectList) values.push_back(Opacity(*slot));
        return values;
    };
    // Taken before the press and compared whole at the end, so a change to a single slot is enough
    // to fail the test.
    const std::vector<float> before = opacities();
    // Guards the test itself: if the active slot were already at 1.0, a re-tint would give the
    // same values and the last comparison could not notice it.
    ASSERT_NE(before[static_cast<std::size_t>(department.activeIndex)], 1.0f);

    item.OnPressedAction();
    SettleCoinLabel();

    EXPECT_EQ(Stored("CurrentMoney"), 249);
    EXPECT_FALSE(engine().preferences().HasKey("Heat1"));
    EXPECT_FALSE(engine().preferences().HasKey("GetItemDataCount"));
    EXPECT_EQ(Stored("heat"), 3);
    EXPECT_TRUE(TagShown(item));
    EXPECT_EQ(coinLabel->text, "249");
    EXPECT_EQ(opacities(), before) << "a refused press re-tints nothing";
}

TEST_F(StoreItemTest, AFreeItemShowsNoPriceTagAndItsFirstPressCountsAsABoughtItem) {
    Store("CurrentMoney", 70);
    // A starting choice other than 0 makes the later change to skin 0 visible.
    Store("skin", 3);
    DepartmentObject& department = Open("Skins", {"0", "250"});
    StoreObject& item = Item(department, "Skins0");
    EXPECT_FALSE(TagShown(item)) << "hidden from the start";
    EXPECT_TRUE(TagShown(Item(department, "Skins1")));

    item.OnPressedAction();
    EXPECT_EQ(Stored("Skins0"), 1);
    EXPECT_EQ(Stored("GetItemDataCount"), 1);
    // The purchase of a free item goes through the same steps as a paid one, but takes 0 coins, so
    // 70 stays 70.
    EXPECT_EQ(Stored("CurrentMoney"), 70);
    EXPECT_EQ(Stored("skin"), 0);
    EXPECT_EQ(bodyMaterial->mainTexture, user->skins[0]);

    item.OnPressedAction();
    EXPECT_EQ(Stored("GetItemDataCount"), 1) << "an owned item is not bought again";
}

TEST_F(StoreItemTest, PressingAnOwnedBoardEquipsItWithNoCoinsTaken) {
    Store("CurrentMoney", 5000);
    // A stored 1 under the item's own name is what marks it as owned, the same value a purchase
    // writes.
    Store("Skates2", 1);
    DepartmentObject& department = Open("Skates", {"0", "300", "600"});
    StoreObject& item = Item(department, "Skates2");
    EXPECT_FALSE(TagShown(item)) << "an owned item shows no price tag";
    ASSERT_EQ(Board(), "Board0");

    item.OnPressedAction();

    EXPECT_EQ(Stored("skate"), 2);
    EXPECT_EQ(Board(), "Board2");
    EXPECT_EQ(Stored("CurrentMoney"), 5000);
    // The counter belongs to purchases, so equipping an item that was already owned must not even
    // create the key.
    EXPECT_FALSE(engine().preferences().HasKey("GetItemDataCount"));
    Tick();
    ASSERT_EQ(holder->transform().childCount(), 1u) << "the old board is gone at the end of the frame";
    EXPECT_EQ(holder->transform().GetChild(0).gameObject().name(), "Board2");
}

// Pairs a department title with the preference that holds its equipped index; the two differ in
// case and sometimes in the plural.
struct EquipCase {
    const char* title;
    const char* choiceKey;
    friend void PrintTo(const EquipCase& c, std::ostream* os) { *os << c.title; }
};

class StoreItemEquipTest : public StoreItemTest, public ::testing::WithParamInterface<EquipCase> {};

TEST_P(StoreItemEquipTest, AnOwnedItemIsEquippedThroughItsOwnDepartmentOnly) {
    const std::string title = GetParam().title;
    // All three choices start at 1, so a write to the wrong department would show up as a 3 where
    // 1 is expected.
    for (const char* key : {"heat", "skin", "skate"}) Store(key, 1);
    Store(title + "3", 1);
    DepartmentObject& department = Open(title, {"0", "10", "20", "30", "40"});

    Item(department, title + "3").OnPressedAction();

    // For "Heat" this expects heat 3, skin 1 and skate 1. The key is wrapped in a std::string so
    // that the text is compared and not the pointers.
    for (const char* key : {"heat", "skin", "skate"})
        EXPECT_EQ(Stored(key), std::string(key) == GetParam().choiceKey ? 3 : 1) << key;
}

INSTANTIATE_TEST_SUITE_P(Departments, StoreItemEquipTest,
                         ::testing::Values(EquipCase{"Skins", "skin"}, EquipCase{"Heat", "heat"},
                                           EquipCase{"Skates", "skate"}),
                         [](const auto& info) { return std::string(info.param.title); });

class StoreItemBadPriceTest : public StoreItemTest, public ::testing::WithParamInterface<const char*> {};

// The last value in the list consists of digits but exceeds 2147483647, the largest 32-bit signed
// integer, and must be refused like the others.
TEST_P(StoreItemBadPriceTest, APriceThatIsNotDecimalDigitsSellsNothingAndWarnsOnceNamingTheItem) {
    // Far more than readings such as 12, 3 or 300 would cost, so a refusal cannot be explained by
    // too few coins.
    Store("CurrentMoney", 100000);
    DepartmentObject& department = Open("Heat", {"0", GetParam()});
    StoreObject& item = Item(department, "Heat1");
    // The tag stays visible even for an empty price; it is hidden for "0" or for an owned item.
    EXPECT_TRUE(TagShown(item));
    // Drops the lines logged during start-up, so the count below covers the press alone.
    log.Clear();

    item.OnPressedAction();

    EXPECT_EQ(Stored("CurrentMoney"), 100000);
    EXPECT_FALSE(engine().preferences().HasKey("Heat1"));
    EXPECT_FALSE(engine().preferences().HasKey("GetItemDataCount"));
    EXPECT_TRUE(TagShown(item));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    // The quotes are part of the search, so a longer name such as Heat10 would not match.
    EXPECT_NE(log.lines()[0].text.find("\"Heat1\""), std::string::npos) << log.lines()[0].text;
}

// A sign is not a digit: "-5" would pay the player for taking the item.
INSTANTIATE_TEST_SUITE_P(Prices, StoreItemBadPriceTest,
                         ::testing::Values("12a", "free", "", "-5", "+5", " 300", "3.5", "99999999999"));

}  // namespace
}  // namespace game
