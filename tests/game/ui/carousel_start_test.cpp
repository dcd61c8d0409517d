// The store carousel's starting turns, chosen from the department's stored choice.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/department_object.h"
#include "tests/game/ui/shop_scene.h"

namespace game {
namespace {

using testing::kFrame;

// The stored values for one start, the number of left turns they must cause and the item that must
// end up in the centre slot.
struct StartCase {
    const char* name;
    const char* title;
    std::vector<std::pair<std::string, int32_t>> stored;
    int turns;
    std::string centreItem;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class CarouselStartTest : public testing::ShopSceneTest, public ::testing::WithParamInterface<StartCase> {};

// Watches the order of the items after every frame and notes the time of each change. With five
// items a single turn always changes the order, so the changes count the turns.
TEST_P(CarouselStartTest, TheRowMakesItsStartingLeftTurnsATenthOfASecondApart) {
    const StartCase& c = GetParam();
    for (const auto& [key, value] : c.stored) Store(key, value);
    DepartmentObject& department = AddDepartment(c.title, {"0", "100", "200", "300", "400"});

    // The start step builds the row and makes the first turn in the same frame.
    Tick();
    const double firstFrame = engine().time().elapsed;
    std::vector<std::string> built;
    for (int i = 0; i < 5; ++i) built.push_back(c.title + std::to_string(i));
    std::vector<double> times;
    std::vector<std::string> before = Order(department);
    // The first turn has already happened when the order can first be read, so it is found by
    // comparing with the order as built.
    if (before != built) times.push_back(firstFrame);
    // Seven turns span about 0.6 s, so a 1.5 s window also catches any turn too many.
    while (engine().time().elapsed < firstFrame + 1.5) {
        Tick();
        std::vector<std::string> now = Order(department);
        if (now != before) times.push_back(engine().time().elapsed);
        before = std::move(now);
    }

    ASSERT_EQ(static_cast<int>(times.size()), c.turns);
    if (c.turns > 0) {
        EXPECT_EQ(times.front(), firstFrame) << "the first turn happens at once";
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], DepartmentObject::kTurnSeconds - 1e-6) << "turn " << i;
            // A turn can happen only on a frame, so a gap may be up to one frame too long.
            EXPECT_LE(times[i] - times[i - 1], DepartmentObject::kTurnSeconds + kFrame) << "turn " << i;
        }
        EXPECT_NEAR(times.back() - times.front(), 0.1 * (c.turns - 1), kFrame);
        EXPECT_EQ(department.activeIndex, 2);
    }
    EXPECT_EQ(department.objectList[2]->gameObject().name(), c.centreItem);
}

// With five items, an absent or 0 choice gives 5 + 2 = 7 turns, a choice above 1 gives one turn
// less than its value, and 1 or a negative value gives none. Each left turn brings the previous
// item to the centre, starting from item 2: two turns end at item 0, three at item 4 and seven at
// item 0 again.
INSTANTIATE_TEST_SUITE_P(
    StoredChoices, CarouselStartTest,
    ::testing::Values(
        StartCase{"HeatAbsent", "Heat", {}, 7, "Heat0"}, StartCase{"Heat0", "Heat", {{"heat", 0}}, 7, "Heat0"},
        StartCase{"Heat1", "Heat", {{"heat", 1}}, 0, "Heat2"}, StartCase{"Heat3", "Heat", {{"heat", 3}}, 2, "Heat0"},
        StartCase{"Skate3", "Skates", {{"skate", 3}, {"heat", 1}}, 2, "Skates0"},
        StartCase{"SkatesReadSkateNotHeat", "Skates", {{"heat", 1}}, 7, "Skates0"},
        StartCase{"Skin1", "Skins", {{"skin", 1}}, 0, "Skins2"},
        StartCase{"Skin4", "Skins", {{"skin", 4}}, 3, "Skins4"},
        StartCase{"NegativeChoice", "Skins", {{"skin", -3}}, 0, "Skins2"},
        StartCase{"TitleNamingNoDepartment", "Boards", {{"heat", 0}, {"skate", 0}, {"skin", 0}}, 0, "Boards2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
