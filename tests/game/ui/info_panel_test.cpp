/*
 * Follows an info panel by its scale through popping in, staying and popping out, until it removes
 * itself or is closed early.
 */
#include "game/ui/info_panel.h"

#include <gtest/gtest.h>

#include "tests/game/ui/ui_scene.h"

namespace game {
namespace {

class InfoPanelTest : public testing::UiSceneTest {
protected:
    InfoPanel& CreatePanel() { return *Element("InfoPanel").AddComponent<InfoPanel>(); }
};

TEST_F(InfoPanelTest, PopsInStaysTwoSecondsAndRemovesItselfAfterAboutTwoPointEightSeconds) {
    InfoPanel& panel = CreatePanel();
    // Taken before any frame runs, because the panel reference becomes invalid when the object
    // goes, while this one can still be tested.
    const engine::Ref<engine::GameObject> root = engine::RefTo(&panel.gameObject());
    Tick();
    EXPECT_LT(panel.transform().localScale().x, 0.2f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f);
    // The checks fall at about 0.5, 2.3, 2.7 and 2.85 s, on both sides of the end of the stay and
    // of the removal.
    RunFor(1.8f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f) << "still staying at 2.3 s";
    RunFor(0.4f);
    ASSERT_TRUE(root) << "still popping out at 2.7 s";
    EXPECT_LT(panel.transform().localScale().x, 1.0f);
    RunFor(0.15f);
    EXPECT_FALSE(root) << "gone by 2.85 s";
}

TEST_F(InfoPanelTest, ABoundCloseBeforeTheStayEndsRemovesItAtOnce) {
    InfoPanel& panel = CreatePanel();
    const engine::Ref<engine::GameObject> root = engine::RefTo(&panel.gameObject());
    RunFor(0.5f);
    panel.Disappear();
    // Closed at 0.5 s, the panel must be gone by 0.95 s, long before the 2.8 s it would otherwise
    // last.
    RunFor(0.45f);
    EXPECT_FALSE(root);
}

}  // namespace
}  // namespace game
