/*
 * Checks the dance offer panel: when it is shown it reveals its stage, fires the dancer's trigger
 * for the stored dance and pulses its button for a while. BuildOffer wires a hidden panel, and
 * nothing may play until a test activates it. The stored index must be set before the data manager
 * is added.
 */
#include "game/ui/get_dance_panel_handler.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "tests/game/ui/ui_scene.h"

namespace game {
namespace {

// The parameter is the stored DanceMaxIndex. The pulse test shares this fixture through TEST_F,
// where no parameter exists, so the shared helpers must not call GetParam.
class GetDancePanelHandlerTest : public testing::UiSceneTest, public ::testing::WithParamInterface<int32_t> {
protected:
    // The offer as the success screen shows it: hidden until then, its stage hidden too.
    GetDancePanelHandler& BuildOffer() {
        engine::GameObject& panel = Element("GetDancePanel", nullptr, false);
        engine().BeginCreationBatch();
        handler = panel.AddComponent<GetDancePanelHandler>();
        dancer = Object("Dancer", &panel).AddComponent<engine::Animator>();
        stage = &Object("Platform", &panel, false);
        button = Element("GetDanceButton", &panel).GetComponent<engine::RectTransform>();
        handler->dancer = engine::RefTo(dancer);
        handler->platform = engine::RefTo(stage);
        handler->button = engine::RefTo(button);
        engine().EndCreationBatch();
        return *handler;
    }
    [[nodiscard]] float ButtonScale() const { return button->transform().localScale().x; }

    GetDancePanelHandler* handler = nullptr;
    engine::Animator* dancer = nullptr;
    engine::GameObject* stage = nullptr;
    engine::RectTransform* button = nullptr;
};

TEST_P(GetDancePanelHandlerTest, PreviewsTheDanceTheOfferWouldUnlock) {
    Store("DanceMaxIndex", GetParam());
    AddDataManager();
    GetDancePanelHandler& offer = BuildOffer();
    Tick(3);
    // Three frames with the panel hidden must fire nothing. The trigger's name ends in the stored
    // index, so 5 gives \"isDance5\".
    EXPECT_EQ(dancer->TriggerCount("isDance" + std::to_string(GetParam())), 0) << "not before it is shown";

    offer.gameObject().SetActive(true);
    Tick();
    EXPECT_TRUE(stage->activeSelf());
    EXPECT_EQ(dancer->TriggerCount("isDance" + std::to_string(GetParam())), 1);
}

INSTANTIATE_TEST_SUITE_P(Dances, GetDancePanelHandlerTest, ::testing::Values(5, 6, 7));

TEST_F(GetDancePanelHandlerTest, TheButtonPulsesOutAndBackTwiceOverThreeSeconds) {
    AddDataManager();
    BuildOffer().gameObject().SetActive(true);
    float peak = 0.0f;
    int peaks = 0;
    float previous = 1.0f;
    bool rising = true;
    // Runs slightly past the three seconds so that the last way back is finished. Two pulses in 3
    // s make four legs of 0.75 s each.
    while (engine().time().elapsed < 3.2) {
        Tick();
        const float scale = ButtonScale();
        peak = std::max(peak, scale);
        // A peak is counted at the first fall after a rise. The comparisons are strict, so frames
        // with an unchanged scale neither count nor change the direction.
        if (rising && scale < previous) {
            ++peaks;
            rising = false;
        } else if (!rising && scale > previous) {
            rising = true;
        }
        previous = scale;
    }
    EXPECT_FLOAT_EQ(peak, 1.1f);
    EXPECT_EQ(peaks, 2) << "out, back, out, back";
    EXPECT_FLOAT_EQ(ButtonScale(), 1.0f) << "it ends at its starting scale";
}

}  // namespace
}  // namespace game
