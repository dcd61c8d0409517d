// The store carousel's row: how it is built from the pictures, how it turns, and its opacity.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/ui/department_object.h"
#include "game/ui/store_object.h"
#include "tests/game/ui/shop_scene.h"

namespace game {
namespace {

using testing::kItemColor;
using testing::Picture;

// The number of prices also sets the number of pictures, so this list builds five items and an
// empty list builds none.
const std::vector<std::string> kFivePrices{"0", "250", "500", "750", "1000"};

// Shared helpers for building a row that does not turn by itself and for reading its slots. Tests
// that want the starting turns call AddDepartment directly.
class CarouselRowTest : public testing::ShopSceneTest {
protected:
    // A five-picture skin carousel whose stored choice asks for no starting turn.
    DepartmentObject& BuildStill(const std::string& title = "Skins",
                                 const std::vector<std::string>& prices = kFivePrices) {
        // A stored choice of 1 asks for no starting turn. All three keys are set because the title
        // decides which one is read, and the tests use several titles.
        Store("skin", 1);
        Store("heat", 1);
        Store("skate", 1);
        DepartmentObject& department = AddDepartment(title, prices);
        Tick();
        return department;
    }

    // Returns the x of each slot from left to right and checks on the way that the row is flat.
    static std::vector<float> SlotXs(const DepartmentObject& department) {
        std::vector<float> xs;
        for (const auto& position : department.positions) {
            EXPECT_EQ(position.y, 0.0f);
            EXPECT_EQ(position.z, 0.0f);
            xs.push_back(position.x);
        }
        return xs;
    }

    // Valid only after a turn and once kCentreScaleSeconds have passed: a freshly built row has
    // every item at scale 1, and during the animation the scales lie in between.
    static void ExpectSettledScales(const DepartmentObject& department) {
        for (std::size_t i = 0; i < department.objectList.size(); ++i) {
            const engine::RectTransform& item = *department.objectList[i];
            const float expected = static_cast<int>(i) == department.centreSlot() ? 1.0f : DepartmentObject::kSideScale;
            EXPECT_FLOAT_EQ(item.transform().localScale().x, expected) << "slot " << i;
            EXPECT_FLOAT_EQ(item.transform().localScale().y, expected) << "slot " << i;
            EXPECT_EQ(item.anchoredPosition, engine::Vector2(department.positions[i])) << "slot " << i;
        }
    }
};

TEST_F(CarouselRowTest, FivePicturesOfWidth100WithGap20StandAtTheirSlotsInAContainer600Wide) {
    DepartmentObject& department = BuildStill();

    // Each item takes 100 + 20 = 120, so five need 600. The first slot is at -300 + 60 + 1 = -239
    // and the others follow 120 apart, which puts the whole row one unit right of the middle.
    EXPECT_EQ(SlotXs(department), (std::vector<float>{-239, -119, 1, 121, 241}));
    EXPECT_EQ(department.objectsContainer->rect().width, 600.0f);
    EXPECT_EQ(department.objectsContainer->rect().height, 90.0f) << "the height is kept";
    // The centre slot is (n - 1) / 2 rounded down: 2 for five items and 1 for four.
    EXPECT_EQ(department.centreSlot(), 2);
    ASSERT_EQ(Order(department), (std::vector<std::string>{"Skins0", "Skins1", "Skins2", "Skins3", "Skins4"}));
    for (std::size_t i = 0; i < department.objectList.size(); ++i) {
        const engine::RectTransform& rect = *department.objectList[i];
        const StoreObject& item = ItemAt(department, i);
        EXPECT_EQ(rect.anchoredPosition, engine::Vector2(department.positions[i]));
        EXPECT_EQ(rect.transform().parent(), &department.objectsContainer->transform());
        EXPECT_EQ(rect.transform().localScale(), engine::Vector3(1.0f));
        EXPECT_EQ(rect.gameObject().layer, DepartmentObject::kUiLayer);
        EXPECT_EQ(item.image->sprite, department.objects[i]);
        EXPECT_EQ(item.price->text, kFivePrices[i]);
        EXPECT_EQ(item.index, static_cast<int32_t>(i));
        EXPECT_EQ(item.department.get(), &department);
        const engine::Color background = rect.GetComponent<engine::Image>()->color;
        EXPECT_EQ(background.r, kItemColor.r);
        EXPECT_EQ(background.g, kItemColor.g);
        EXPECT_EQ(background.b, kItemColor.b);
        // Opacity follows activeIndex, which is still 0 here, and not the centre slot 2. The two
        // agree after the first turn.
        EXPECT_EQ(background.a, i == 0 ? 1.0f : 0.75f) << "only the item of activeIndex 0 is fully opaque";
    }
}

TEST_F(CarouselRowTest, FourPicturesCentreOnTheLeftOfTheTwoMiddleSlots) {
    DepartmentObject& department = BuildStill("Skins", {"0", "10", "20", "30"});
    // Four items need 480, so the first slot is at -240 + 60 + 1 = -179.
    EXPECT_EQ(SlotXs(department), (std::vector<float>{-179, -59, 61, 181}));
    EXPECT_EQ(department.objectsContainer->rect().width, 480.0f);
    EXPECT_EQ(department.centreSlot(), 1);

    department.leftButton->Click();
    // A turn sets activeIndex to the centre slot. The value 1 is that slot and not a count of
    // turns, as the five-item tests show by reaching 2 after a single turn.
    EXPECT_EQ(department.activeIndex, 1);
    RunFor(DepartmentObject::kCentreScaleSeconds);
    ExpectSettledScales(department);
}

// The type set on the template and the type the built items must have. They differ wherever the
// title should decide, so a type merely copied from the template fails.
struct TitleCase {
    const char* title;
    StoreObject::Type templateType;
    StoreObject::Type expected;
    friend void PrintTo(const TitleCase& c, std::ostream* os) { *os << '"' << c.title << '"'; }
};

class CarouselTitleTest : public CarouselRowTest, public ::testing::WithParamInterface<TitleCase> {};

// The whole title goes into the name and the ownership key, for example \"New Heat0\", while a
// known word inside the title is enough to pick the type.
TEST_P(CarouselTitleTest, TheTitleNamesTheItemsAndGivesTheirType) {
    templateType = GetParam().templateType;
    DepartmentObject& department = BuildStill(GetParam().title, {"0", "5"});
    for (int i = 0; i < 2; ++i) {
        const StoreObject& item = ItemAt(department, static_cast<std::size_t>(i));
        EXPECT_EQ(item.gameObject().name(), GetParam().title + std::to_string(i));
        EXPECT_EQ(item.ownershipKey(), GetParam().title + std::to_string(i));
        EXPECT_EQ(item.type, GetParam().expected);
    }
}

// \"New Heat\" shows that the word may stand anywhere in the title. \"Boards\" names no known
// type, so its items keep the template's type; two different template types rule out a fixed
// default.
INSTANTIATE_TEST_SUITE_P(Titles, CarouselTitleTest,
                         ::testing::Values(TitleCase{"Skins", StoreObject::Type::Heat, StoreObject::Type::Skin},
                                           TitleCase{"Heat", StoreObject::Type::Skin, StoreObject::Type::Heat},
                                           TitleCase{"Skates", StoreObject::Type::Skin, StoreObject::Type::Skate},
                                           TitleCase{"New Heat", StoreObject::Type::Skin, StoreObject::Type::Heat},
                                           TitleCase{"Boards", StoreObject::Type::Skate, StoreObject::Type::Skate},
                                           TitleCase{"Boards", StoreObject::Type::Heat, StoreObject::Type::Heat}));

// The order expected after one turn, and the slot in which the item that went round the end
// arrives.
struct TurnCase {
    const char* name;
    bool left;
    std::vector<std::string> order;
    std::size_t wrappedSlot;
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class CarouselTurnTest : public CarouselRowTest, public ::testing::WithParamInterface<TurnCase> {
protected:
    // The left arrow moves items to the right, so the last one wraps to slot 0; the right arrow
    // does the opposite and the first one wraps to slot 4.
    void Turn(DepartmentObject& department) {
        (GetParam().left ? department.leftButton : department.rightButton)->Click();
    }
};

// The list is reordered within the click itself, so order and activeIndex are checked at once.
// Scales and positions are animated and need the wait.
TEST_P(CarouselTurnTest, EveryItemSlidesOneSlotAndTheEndItemWrapsAround) {
    DepartmentObject& department = BuildStill();
    Turn(department);
    EXPECT_EQ(Order(department), GetParam().order);
    EXPECT_EQ(department.activeIndex, 2);
    RunFor(DepartmentObject::kCentreScaleSeconds);
    ExpectSettledScales(department);
}

TEST_P(CarouselTurnTest, TheWrappedItemIsHiddenDuringTheTurnAndShownATenthOfASecondLater) {
    DepartmentObject& department = BuildStill();
    Turn(department);
    const auto visible = [&] {
        std::vector<bool> shown;
        for (const auto& item : department.objectList) shown.push_back(item->gameObject().activeSelf());
        return shown;
    };
    // Only the wrapping item is hidden, since it would otherwise be seen crossing the whole row.
    std::vector<bool> during(5, true);
    during[GetParam().wrappedSlot] = false;
    EXPECT_EQ(visible(), during);
    // The turn time is run in two halves: the item must still be hidden at the midpoint and
    // visible at the end.
    RunFor(DepartmentObject::kTurnSeconds / 2);
    EXPECT_EQ(visible(), during);
    RunFor(DepartmentObject::kTurnSeconds / 2);
    EXPECT_EQ(visible(), std::vector<bool>(5, true));
}

INSTANTIATE_TEST_SUITE_P(
    Directions, CarouselTurnTest,
    ::testing::Values(TurnCase{"Left", true, {"Skins4", "Skins0", "Skins1", "Skins2", "Skins3"}, 0},
                      TurnCase{"Right", false, {"Skins1", "Skins2", "Skins3", "Skins4", "Skins0"}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarouselRowTest, TurnsKeepTheOpacityAndSetColorsMakesOnlyTheActiveSlotOpaque) {
    DepartmentObject& department = BuildStill();
    // The second click comes with no frame in between, so a turn must count even while the one
    // before it is still animating. Skins0, built opaque in slot 0, moves to slot 1 and then to
    // slot 2.
    department.leftButton->Click();
    department.leftButton->Click();
    RunFor(DepartmentObject::kCentreScaleSeconds);
    // The item built opaque is two slots further right; nothing else changed.
    for (std::size_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(Opacity(*department.objectList[slot]), slot == 2 ? 1.0f : 0.75f) << "slot " << slot;

    // The right turn carries the opaque Skins0 back to slot 1 and brings Skins1 into slot 2.
    // activeIndex stays 2, so SetColors has to move the full opacity from Skins0 to Skins1.
    department.rightButton->Click();
    department.SetColors();
    for (std::size_t slot = 0; slot < 5; ++slot) {
        const engine::Color color = department.objectList[slot]->GetComponent<engine::Image>()->color;
        EXPECT_EQ(color.a, static_cast<int>(slot) == department.activeIndex ? 1.0f : 0.75f) << "slot " << slot;
        EXPECT_EQ(color.b, kItemColor.b) << "the colour itself is kept";
    }
    EXPECT_EQ(Order(department)[2], "Skins1");
    EXPECT_EQ(Opacity(*department.objectList[2]), 1.0f);
}

TEST_F(CarouselRowTest, SetColorsBeforeAnyTurnMarksTheSlotTheSceneGaveAsActive) {
    Store("skin", 1);
    DepartmentObject& department = AddDepartment("Skins", kFivePrices);
    // Set before the first frame, because the row is built in that frame and takes its opacities
    // from this value. No turn follows, so 3 is not replaced by the centre slot 2.
    department.activeIndex = 3;
    Tick();
    EXPECT_EQ(Opacity(*department.objectList[3]), 1.0f);
    EXPECT_EQ(Opacity(*department.objectList[0]), 0.75f);
    department.SetColors();
    for (std::size_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(Opacity(*department.objectList[slot]), slot == 3 ? 1.0f : 0.75f) << "slot " << slot;
}

TEST_F(CarouselRowTest, ADepartmentWithNoPicturesBuildsAnEmptyRowWhoseArrowsDoNothing) {
    // No stored choice: the start asks for n + 2 = 2 turns of the empty row.
    DepartmentObject& department = AddDepartment("Heat", {});
    Tick();
    department.leftButton->Click();
    department.rightButton->Click();
    department.SetColors();
    // Long enough for both requested starting turns, a tenth of a second apart, to come due on the
    // empty row. activeIndex staying 0 shows that they changed nothing.
    RunFor(0.5f);
    EXPECT_TRUE(department.objectList.empty());
    EXPECT_TRUE(department.positions.empty());
    EXPECT_EQ(department.objectsContainer->transform().childCount(), 0u);
    EXPECT_EQ(department.objectsContainer->rect().width, 0.0f);
    EXPECT_EQ(department.activeIndex, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(CarouselRowTest, PicturesWithoutATemplateLeaveTheRowEmptyWithOneWarning) {
    DepartmentObject& department = AddDepartment("Heat", kFivePrices);
    // The template is removed before the first frame, in which the row would be built from it.
    department.objectTemplate = nullptr;
    Tick();
    department.leftButton->Click();
    // With no stored choice five pictures ask for seven starting turns, the last about 0.6 s after
    // the first. Waiting 0.8 s shows that neither those turns nor the click add a second warning.
    RunFor(0.8f);
    EXPECT_TRUE(department.objectList.empty());
    EXPECT_EQ(department.objectsContainer->transform().childCount(), 0u);
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    // The warning has to name the department's object, so that the faulty one can be found in a
    // scene with several.
    for (const auto& line : log.lines()) {
        if (line.level == engine::LogLevel::Warning) {
            EXPECT_NE(line.text.find("\"HeatDepartment\""), std::string::npos) << line.text;
        }
    }
}

}  // namespace
}  // namespace game
