/*
 * Puts the rating panel through clicks, taps, drags and passing time, and checks what it shows,
 * stores, credits and opens. In the fixture's tests Open or OpenAndSettle comes first, since the
 * engine, the progress store and the panel exist only after it. Time moves only when a test lets
 * frames run, so the state between two moments can be checked. A press of the rate button either
 * goes to the store or turns the panel into a feedback form, and the same button then sends that
 * form.
 */
#include "game/services/rate_us_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/preferences.h"
#include "engine/ui/event_system.h"
#include "tests/game/services/rate_us_scene.h"

namespace game {
namespace {

constexpr const char* kAndroidStorePage = "market://details?id=com.quillfen.gravelkid";

class RateUsPanelTest : public testing::RateUsSceneTest {};

TEST_F(RateUsPanelTest, TheTemplateWiresEveryPartAndStartsAtTheFirstStep) {
    Open();
    EXPECT_EQ(panel->rect.get(), root->GetComponent<engine::RectTransform>());
    EXPECT_EQ(panel->stars.get(), &Part("Stars"));
    EXPECT_EQ(panel->inputArea.get(), &Part("InputArea"));
    EXPECT_EQ(panel->inputField.get(), &Field());
    EXPECT_EQ(panel->rateText.get(), &Caption());
    EXPECT_EQ(panel->inputText.get(), &Mirror());
    ASSERT_TRUE(panel->slider);
    EXPECT_EQ(&panel->slider->gameObject(), &Part("Stars"));
    ASSERT_TRUE(panel->infoPanelTemplate);
    EXPECT_EQ(panel->infoPanelTemplate->path(), "UI/InfoPanel");
    EXPECT_FALSE(panel->isOpenReasonPanel);
    EXPECT_FALSE(Part("InputArea").activeSelf());
    EXPECT_TRUE(Part("Stars").activeSelf());
    EXPECT_EQ(Caption().text, "Rate Us");
    // The references above must come from the template itself, as no frame has run since it was
    // instantiated; the slider's fill is asked for only after a frame.
    Tick();
    EXPECT_EQ(panel->slider->fill.get(), &Fill()) << "the fill is the star row's first child";
}

TEST_F(RateUsPanelTest, PopsInThenAnimatesTheStarsFullBackAndFull) {
    Open();
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 0.0f) << "scaled to nothing at creation";
    const struct {
        float at;
        float scale;
        float fill;
    } expected[] = {
        {0.3f, 1.1f, 0.0f}, {0.4f, 1.0f, 0.0f}, {0.7f, 1.0f, 1.0f},
        {1.0f, 1.0f, 0.0f}, {1.3f, 1.0f, 1.0f}, {2.0f, 1.0f, 1.0f},
    };
    float elapsed = 0.0f;
    for (const auto& e : expected) {
        // RunFor takes a duration while the table holds times since the opening, so the second row
        // runs 0.4 - 0.3 = 0.1 s.
        RunFor(e.at - elapsed);
        elapsed = e.at;
        EXPECT_NEAR(root->transform().localScale().x, e.scale, 0.02f) << "at " << e.at << " s";
        // The fill crosses the row in 0.3 s, about 0.056 in a sixtieth of a second, so the
        // tolerance covers being one such frame off.
        EXPECT_NEAR(Fill().fillAmount(), e.fill, 0.06f) << "at " << e.at << " s";
    }
}

TEST_F(RateUsPanelTest, ARatingUntouchedAfterTheAnimationIsTheFullRowAndGoesToTheStore) {
    OpenAndSettle();
    EXPECT_FLOAT_EQ(Fill().fillAmount(), 1.0f);
    // Nothing has set a rating: the click takes the fill the animation left, so a player who never
    // touches the stars gives the full row.
    PressRate();
    EXPECT_EQ(engine().application().openedUrls(), std::vector<std::string>{kAndroidStorePage});
}

TEST_F(RateUsPanelTest, APressWhileTheStarsAnimateTakesTheFillOfThatMoment) {
    Open();
    RunFor(1.0f);  // the stars are on their way back, nearly empty
    // Guards the premise: from 0.6 upwards the press would go to the store and the checks below
    // would fail for the wrong reason.
    ASSERT_LT(Fill().fillAmount(), 0.6f);
    PressRate();
    EXPECT_TRUE(engine().application().openedUrls().empty());
    EXPECT_EQ(Caption().text, "Send Us");
}

struct ThresholdCase {
    float fill;
    bool toStore;

    friend void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.fill; }
};

class RateUsThresholdTest : public RateUsPanelTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(RateUsThresholdTest, SixTenthsOfTheRowOrMoreGoToTheStoreLessOpensTheForm) {
    OpenAndSettle();
    // No frame runs between this and the click, so the rating judged is exactly the parameter.
    Fill().SetFillAmount(GetParam().fill);
    PressRate();
    if (GetParam().toStore) {
        EXPECT_EQ(engine().application().openedUrls(), std::vector<std::string>{kAndroidStorePage});
        EXPECT_EQ(Stored("RatedGame"), 1);
        EXPECT_FALSE(panel->isOpenReasonPanel);
        EXPECT_TRUE(Part("Stars").activeSelf());
    } else {
        EXPECT_TRUE(engine().application().openedUrls().empty());
        // The key must be absent, not merely zero, after a low rating.
        EXPECT_FALSE(engine().preferences().HasKey("RatedGame"));
        EXPECT_TRUE(panel->isOpenReasonPanel);
        EXPECT_EQ(Caption().text, "Send Us");
        EXPECT_TRUE(Part("InputArea").activeSelf());
        EXPECT_FALSE(Part("Stars").activeSelf());
    }
}

// The first two values straddle the limit: 0.6 itself still goes to the store, 0.59 opens the
// form. The other two are the ends of the row.
INSTANTIATE_TEST_SUITE_P(Rating, RateUsThresholdTest,
                         ::testing::Values(ThresholdCase{0.6f, true}, ThresholdCase{0.59f, false},
                                           ThresholdCase{1.0f, true}, ThresholdCase{0.0f, false}));

enum class Step { RateLow, PressRate, TypeFeedback, RemindMeLater };

// One way through the panel, the coins it ends with and what it leaves stored and shown.
struct PathCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only characters
    // googletest accepts there.
    const char* name;
    std::vector<Step> steps;
    int32_t money;
    bool ratedGame;
    bool ratedLevel;
    bool infoPanel;
    bool storeOpened;
    bool mailTried;

    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class RateUsPathTest : public RateUsPanelTest, public ::testing::WithParamInterface<PathCase> {
protected:
    // Carries out one step as a player would. PressRate means two things depending on what came
    // before: the first press submits the stars, and after a low rating the next one sends the
    // form. Only TypeFeedback lets a frame pass.
    void Do(Step step) {
        switch (step) {
            case Step::RateLow: Fill().SetFillAmount(0.3f); break;
            case Step::PressRate: PressRate(); break;
            case Step::TypeFeedback: Type("the hammer is too fast"); break;
            case Step::RemindMeLater: PressRemindMeLater(); break;
        }
    }
};

TEST_P(RateUsPathTest, CreditsStoresAndLeavesTheInfoPanelOnlyAfterTheForm) {
    const PathCase& c = GetParam();
    engine::Settings settings;
    // A loopback host and the reserved .test domain keep any mail from reaching a real mailbox.
    // The settings are moved into the engine at its creation, so they have to be complete before
    // the panel is opened.
    settings.Set("mail.smtpHost", "127.0.0.1");
    settings.Set("mail.feedbackAddress", "feedback@gravelkid.test");
    OpenAndSettle(engine::RuntimePlatform::Android, std::move(settings));
    for (const Step step : c.steps) Do(step);
    // The last step of each path starts the pop-out, which must end between 0.35 and 0.45 s later.
    // The two runs check either side of that end, so changing the animation's length means
    // changing both.
    RunFor(0.35f);
    ASSERT_TRUE(root) << "still popping out";
    EXPECT_EQ(InfoPanels(), 0u) << "not before the pop-out ends";
    RunFor(0.1f);
    // The reference empties when the object is destroyed. The raw panel pointer does not, so from
    // here on only the main panel, the store and the log may be asked.
    EXPECT_FALSE(root) << "gone after the pop-out";

    EXPECT_EQ(DataManager::instance->money, c.money);
    EXPECT_EQ(Stored("CurrentMoney"), c.money);
    EXPECT_EQ(engine().preferences().HasKey("RatedGame"), c.ratedGame);
    if (c.ratedGame) {
        EXPECT_EQ(Stored("RatedGame"), 1);
    }
    EXPECT_EQ(engine().preferences().HasKey("rated_level"), c.ratedLevel);
    if (c.ratedLevel) {
        EXPECT_EQ(Stored("rated_level"), testing::kStartLevel);
        EXPECT_EQ(DataManager::instance->tempRatedLevel, testing::kStartLevel);
    }
    EXPECT_EQ(InfoPanels(), c.infoPanel ? 1u : 0u);
    EXPECT_EQ(engine().application().openedUrls().size(), c.storeOpened ? 1u : 0u);
    // No password on this machine: the send fails at once.
    EXPECT_EQ(LinesStartingWith("Exception: no password for the SMTP login"), c.mailTried ? 1u : 0u)
        << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(CountLog("Mail sent"), 0u);
}

// Starting from 100 coins, a good rating ends with 2600, a low one put off at the form also with
// 2600, and a low one sent with 5100. The mail's failure does not cost the sender the second 2500.
// Putting the panel off at once leaves the 100 coins and stores no rating keys.
INSTANTIATE_TEST_SUITE_P(
    Rating, RateUsPathTest,
    ::testing::Values(
        PathCase{"GoodRating", {Step::PressRate}, testing::kStartMoney + 2500, true, true, false, true, false},
        PathCase{"LowRatingThenSend",
                 {Step::RateLow, Step::PressRate, Step::TypeFeedback, Step::PressRate},
                 testing::kStartMoney + 5000,
                 false,
                 true,
                 true,
                 false,
                 true},
        PathCase{"LowRatingThenRemindMeLater",
                 {Step::RateLow, Step::PressRate, Step::RemindMeLater},
                 testing::kStartMoney + 2500,
                 false,
                 true,
                 true,
                 false,
                 false},
        PathCase{"RemindMeLaterStraightAway",
                 {Step::RemindMeLater},
                 testing::kStartMoney,
                 false,
                 false,
                 false,
                 false,
                 false}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(RateUsPanelTest, TheMirrorCopiesTheFieldEveryFrameOnlyOnceTheFormIsOpen) {
    OpenAndSettle();
    // The field takes text while its area is still hidden; the mirror shows it only in a frame
    // after the form has opened.
    Field().SetText("typed before");
    Tick();
    EXPECT_EQ(Mirror().text, "") << "the form is closed";
    Fill().SetFillAmount(0.2f);
    PressRate();
    Tick();
    EXPECT_EQ(Mirror().text, "typed before");
    Type(", and after");
    EXPECT_EQ(Mirror().text, "typed before, and after");
    Field().Backspace();
    Tick();
    EXPECT_EQ(Mirror().text, "typed before, and afte");
}

TEST_F(RateUsPanelTest, PopsOutToOneTenthMoreThenToNothingAndRemovesItself) {
    OpenAndSettle();
    PressRemindMeLater();
    RunFor(0.1f);
    EXPECT_NEAR(root->transform().localScale().x, 1.1f, 0.02f);
    RunFor(0.25f);
    // Has to stop the test on failure, because the next line reads the scale through this
    // reference.
    ASSERT_TRUE(root);
    EXPECT_LT(root->transform().localScale().x, 0.3f);
    RunFor(0.1f);
    EXPECT_FALSE(root);
}

// Sends fingers through the event system instead of calling Click on a button, so the template's
// layout and whatever lies on top of a part decide who gets the tap.
class RateUsPressTest : public RateUsPanelTest {
protected:
    // A finger down and up at the centre of the part, as a player taps it.
    void Tap(const std::string& path) {
        const engine::Vector2 at = Part(path).GetComponent<engine::RectTransform>()->ScreenRect().center();
        engine().eventSystem().PointerDown(0, at);
        engine().eventSystem().PointerUp(0, at);
        Tick();
    }
};

TEST_F(RateUsPressTest, AFingerDragsTheStarsLowAndTheTemplatesButtonsTakeTheTaps) {
    OpenAndSettle();
    const engine::Rect stars = Part("Stars").GetComponent<engine::RectTransform>()->ScreenRect();
    // A quarter of the way along the row: with a left edge at 240 and a width of 600 this is x
    // 390.
    const engine::Vector2 quarter{stars.xMin() + stars.width * 0.25f, stars.center().y};
    engine().eventSystem().PointerDown(0, stars.center());
    engine().eventSystem().PointerMove(0, quarter);
    // The finger stays down while time passes, because the slider follows it in its steps and not
    // at the moment of the move.
    RunFor(0.1f);
    engine().eventSystem().PointerUp(0, quarter);
    RunFor(0.1f);
    EXPECT_NEAR(Fill().fillAmount(), 0.25f, 1e-4f);

    // The 0.25 left by the drag is below 0.6, so this tap opens the form and the later tap on the
    // same button sends it. Together they make up the 5000 coins checked at the end.
    Tap("RateButton");
    EXPECT_EQ(Caption().text, "Send Us");
    Tap("InputArea/InputField");
    EXPECT_TRUE(Field().isFocused());
    Field().AppendText("typed on the phone");
    Tick();
    Tap("RateButton");
    EXPECT_EQ(Stored("CurrentMoney"), testing::kStartMoney + 5000);
}

TEST_F(RateUsPressTest, RemindMeLaterTakesATapAndClosesThePanel) {
    OpenAndSettle();
    Tap("RemindMeLaterButton");
    RunFor(0.45f);
    EXPECT_FALSE(root);
    EXPECT_EQ(Stored("CurrentMoney"), testing::kStartMoney);
}

TEST(RateUsShippedTemplateTest, LoadsWithTheShippedInfoPanelWithoutErrors) {
    // Created before the engine so that errors from its start and from loading are counted too.
    // Unlike the fixture, which writes a minimal info panel, this test reads both templates from
    // the shipped content.
    engine::LogCapture log;
    engine::EngineConfig config;
    config.contentDir = std::string(GK_SOURCE_DIR) + "/content";
    engine::Engine engine(std::move(config));
    const auto prefab = engine.resources().LoadPrefab("UI/RateUsPanel");
    ASSERT_TRUE(prefab) << ::testing::PrintToString(log.Texts());
    const engine::Ref<engine::GameObject> panel = prefab->Instantiate(engine, {}, engine::Identity(), nullptr);
    ASSERT_TRUE(panel);
    const auto* rate = panel->GetComponent<RateUsPanel>();
    ASSERT_NE(rate, nullptr);
    ASSERT_TRUE(rate->infoPanelTemplate);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(RateUsPanelTest, WithoutAProgressStoreTheButtonsStillLeadOnButCreditNothing) {
    OpenAndSettle();
    engine().Destroy(DataManager::instance->gameObject());
    // Destruction waits for a frame; until then the instance would still be found and the press
    // would be credited.
    Tick();
    ASSERT_FALSE(DataManager::instance);
    Fill().SetFillAmount(0.2f);
    PressRate();
    EXPECT_EQ(Caption().text, "Send Us");
    EXPECT_FALSE(engine().preferences().HasKey("rated_level"));
}

}  // namespace
}  // namespace game
