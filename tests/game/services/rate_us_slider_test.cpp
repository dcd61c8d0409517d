// The star row followed by a finger: a row 600 units wide at the centre of a 1080 x 1920 screen,
// one unit per pixel, so its left edge is at x 240 and its right edge at x 840.

#include "game/services/slider_listener.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace game {
namespace {

// Half of the screen's 1920 units, the height of the row's centre and the default for the finger
// helpers.
constexpr float kRowY = 960.0f;

class SliderListenerTest : public ::testing::Test {
protected:
    SliderListenerTest() {
        engine::GameObject& canvas = engine_.CreateGameObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        panel_ = &engine_.CreateGameObject("Panel", &canvas.transform());
        // Wider than the row: it spans x 90 to 990, so a press at x 200 is inside the panel and
        // still beside the row.
        panel_->AddComponent<engine::RectTransform>()->sizeDelta = {900.0f, 700.0f};
        engine::GameObject& row = engine_.CreateGameObject("Stars", &panel_->transform());
        row.AddComponent<engine::RectTransform>()->sizeDelta = {600.0f, 110.0f};
        row.AddComponent<engine::Image>();
        slider_ = row.AddComponent<SliderListener>();
        engine::GameObject& fill = engine_.CreateGameObject("Fill", &row.transform());
        auto* fillRect = fill.AddComponent<engine::RectTransform>();
        // Anchors at both corners with no extra size make the fill exactly as large as the row.
        fillRect->anchorMin = {0.0f, 0.0f};
        fillRect->anchorMax = {1.0f, 1.0f};
        fillRect->sizeDelta = {0.0f, 0.0f};
        fill_ = fill.AddComponent<engine::Image>();
        fill_->type = engine::Image::Type::Filled;
        // The fill covers the whole row, so it must let the press through to the row, which
        // carries the slider.
        fill_->raycastTarget = false;
        fill_->SetFillAmount(0.5f);
        // The slider needs a first frame to find its fill.
        Steps(1);
    }

    // Frames of 1/60 s covering `count` fixed steps of 0.02 s and more.
    void Steps(int count) {
        // Two frames last about 0.033 s, enough for one fixed step of 0.02 s whatever the
        // remainder carried over; a count of 2 gives 0.067 s.
        for (int i = 0; i < count * 2; ++i) engine_.Tick(1.0f / 60.0f);
    }
    void Press(float x, float y = kRowY) { engine_.eventSystem().PointerDown(0, {x, y}); }
    void Move(float x, float y = kRowY) { engine_.eventSystem().PointerMove(0, {x, y}); }
    void Lift(float x, float y = kRowY) { engine_.eventSystem().PointerUp(0, {x, y}); }

    engine::Engine engine_;
    engine::GameObject* panel_ = nullptr;
    SliderListener* slider_ = nullptr;
    engine::Image* fill_ = nullptr;
};

TEST_F(SliderListenerTest, TheFillIsTheImageOfTheRowsFirstChild) {
    EXPECT_EQ(slider_->fill.get(), fill_);
    EXPECT_FALSE(slider_->data);
}

TEST_F(SliderListenerTest, TheFillFollowsTheFingerAcrossTheRowAndIsHeldAtItsEnds) {
    // The expected fill is (x - 240) / 600 held between 0 and 1: x 390 gives 150 / 600 = 0.25, and
    // x -200 would give a negative value and is held at 0.
    const struct {
        float x;
        float y;
        float fill;
    } cases[] = {
        {540.0f, kRowY, 0.5f},           {240.0f, kRowY, 0.0f},   // left edge
        {840.0f, kRowY, 1.0f},                                    // right edge
        {390.0f, kRowY, 0.25f},          {-200.0f, kRowY, 0.0f},  // beyond the left edge
        {1079.0f, kRowY, 1.0f},                                   // beyond the right edge
        {690.0f, kRowY + 400.0f, 0.75f},                          // off the row upwards: only x counts
    };
    Press(540.0f);
    Steps(2);
    ASSERT_TRUE(slider_->data) << "the row takes the press";
    for (const auto& c : cases) {
        Move(c.x, c.y);
        Steps(2);
        EXPECT_NEAR(fill_->fillAmount(), c.fill, 1e-5f) << "finger at x " << c.x;
    }
}

TEST_F(SliderListenerTest, AfterTheLiftTheFillStaysWhereTheFingerLeftIt) {
    Press(540.0f);
    Move(690.0f);
    Steps(2);
    Lift(690.0f);
    Steps(2);
    EXPECT_FALSE(slider_->data);
    EXPECT_NEAR(fill_->fillAmount(), 0.75f, 1e-5f);
    Press(100.0f, 100.0f);  // a finger elsewhere on the screen
    // Ends on the row's left edge, which would empty the stars if this finger were followed; only
    // a press that began on the row counts.
    Move(240.0f);
    Steps(2);
    EXPECT_NEAR(fill_->fillAmount(), 0.75f, 1e-5f);
}

TEST_F(SliderListenerTest, APressBesideTheRowDoesNotMoveTheStars) {
    Press(200.0f);
    // A followed finger would fill the row here, so the unchanged 0.5 shows that the press was not
    // taken.
    Move(840.0f);
    Steps(2);
    EXPECT_FALSE(slider_->data);
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 0.5f);
}

TEST_F(SliderListenerTest, TheFingerIsMeasuredInTheRowsOwnUnitsWhileThePanelIsScaled) {
    // At x 465 the finger is 75 pixels from the left edge, which is 150 of the row's own units and
    // so 0.25. Measuring in unscaled pixels from x 240 would give 0.375.
    panel_->transform().SetLocalScale(engine::Vector3{0.5f});  // the row spans x 390 to 690
    Press(540.0f);
    const struct {
        float x;
        float fill;
    } cases[] = {{390.0f, 0.0f}, {465.0f, 0.25f}, {690.0f, 1.0f}, {800.0f, 1.0f}};
    for (const auto& c : cases) {
        Move(c.x);
        Steps(2);
        EXPECT_NEAR(fill_->fillAmount(), c.fill, 1e-5f) << "finger at x " << c.x;
    }
}

TEST_F(SliderListenerTest, ARowScaledToNothingLeavesTheFillAlone) {
    Press(540.0f);
    Steps(2);
    // Only done once the press has been taken at full size, since a row without extent could not
    // be hit. With no width left there is no position to work out, so the fill must keep its last
    // value.
    panel_->transform().SetLocalScale(engine::Vector3{0.0f});
    Move(840.0f);
    Steps(2);
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 0.5f);
}

}  // namespace
}  // namespace game
