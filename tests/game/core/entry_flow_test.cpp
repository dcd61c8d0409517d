// The start-up scene and the consent screen, loaded from scene files as the game ships them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/core/gdpr.h"
#include "game/core/loading.h"
#include "tests/support/temp_content.h"

namespace game {
namespace {

using nlohmann::json;

constexpr float kFrame = 1 / 60.f;

// One click handler in scene file form: the path of the target object, the component on it and the
// method to call by name.
json Click(const char* method) { return {{"target", "Canvas"}, {"component", "GDPR"}, {"method", method}}; }

json ButtonObject(const char* name, const char* method) {
    return {{"name", name}, {"components", {{{"type", "Button"}, {"onClick", {Click(method)}}}}}};
}

// The consent screen as JSON. The GDPR component finds its panels and text by object path, so the
// names in the children below must match those paths. The json type reads a braced list as an
// object if its elements are pairs that begin with a string, and as an array otherwise; the extra
// braces around single objects make them arrays of one.
json ConsentScene(const std::string& mainString) {
    return {{"objects",
             {{{"name", "Canvas"},
               {"components",
                {{{"type", "GDPR"},
                  {"mainPanel", "Canvas/Question"},
                  {"yesPanel", "Canvas/Thanks"},
                  {"noPanel", "Canvas/Notice"},
                  {"mainText", "Canvas/Question/Text"},
                  {"mainString", mainString}}}},
               {"children",
                {{{"name", "Question"},
                  {"children",
                   {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}},
                    ButtonObject("Yes", "onYesClick"),
                    ButtonObject("No", "onNoClick"),
                    ButtonObject("Privacy", "onPLClick")}}},
                 {{"name", "Thanks"}, {"active", false}, {"children", {ButtonObject("Close", "onCloseClick")}}},
                 {{"name", "Notice"}, {"active", false}, {"children", {ButtonObject("Close", "onCloseClick")}}}}}}}}};
}

class EntryFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("Scenes/Loading",
                      json{{"objects", {{{"name", "Loading"}, {"components", {{{"type", "loading"}}}}}}}});
        content.Write("Scenes/GDPR", ConsentScene(" uses your data. Agreed?"));
        // The marker object exists in this scene alone, so finding it proves that the main scene
        // was loaded.
        content.Write("Scenes/Main", json{{"objects", {{{"name", "MainMarker"}}}}});
    }

    engine::Engine& MakeEngine(std::optional<std::string> mainScene = "Main") {
        engine::EngineConfig config;
        config.contentDir = content.dir();
        // The file outlives the engine, so a second MakeEngine in the same test acts as a restart
        // of the application with its stored answers.
        config.prefsFile = content.root() / "prefs.json";
        // With no value the setting is left out altogether, which is the case of a project that
        // names no main scene.
        if (mainScene) config.settings.Set("mainScene", *mainScene);
        config.settings.Set("applicationTitle", "gravelkid");
        config.settings.Set("consentMessage", " keeps your data safe.");
        config.settings.Set("privacyPolicyUrl", "https://example.org/privacy");
        // Without the reset, make_unique would build the new engine before the assignment released
        // the old one, and both would hold the same file.
        engine_.reset();  // one store per preference file at a time
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        return *engine_;
    }
    // As on a new phone: no engine, no preference file.
    void FreshInstall() {
        // The engine goes first, so that it cannot write the file again after its removal.
        engine_.reset();
        std::filesystem::remove(content.root() / "prefs.json");
    }
    engine::Engine& engine() { return *engine_; }

    void Start(const std::string& scene) {
        // A failed ASSERT leaves this helper and not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(engine().LoadSceneNow(scene)) << ::testing::PrintToString(log.Texts());
        engine().Tick(kFrame);
    }

    void ClickButton(const std::string& path) {
        engine::GameObject* object = engine().FindByPath(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_NE(object->GetComponent<engine::Button>(), nullptr) << path;
        object->GetComponent<engine::Button>()->Click();
    }

    // A missing object counts as inactive, so a false result alone does not prove that the path
    // exists.
    [[nodiscard]] bool IsActive(const std::string& path) {
        engine::GameObject* object = engine().FindByPath(path);
        return object && object->activeInHierarchy();
    }

    [[nodiscard]] std::string QuestionText() {
        engine::GameObject* object = engine().FindByPath("Canvas/Question/Text");
        // The placeholder makes a missing object fail as a readable text comparison instead of a
        // null access.
        return object ? object->GetComponent<engine::Text>()->text : "<no text>";
    }

    support::TempContent content;
    engine::LogCapture log;

private:
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(EntryFlowTest, TheStartUpSceneAsksOnlyUntilTheQuestionIsAnswered) {
    struct Case {
        std::optional<int32_t> answered;
        const char* scene;
    };
    // A stored 0 is treated like no answer and the question is asked, while 1 and 7 both lead to
    // the main scene.
    for (const Case& c : std::vector<Case>{{std::nullopt, "GDPR"}, {0, "GDPR"}, {1, "Main"}, {7, "Main"}}) {
        SCOPED_TRACE(c.answered ? std::to_string(*c.answered) : "absent");
        // The preference file would carry the previous case's answer into this one, so it is
        // removed before the engine is made.
        FreshInstall();
        MakeEngine();
        if (c.answered) engine().preferences().SetInt("result_gdpr", *c.answered);
        Start("Loading");
        EXPECT_EQ(engine().activeSceneName(), c.scene);
        EXPECT_EQ(engine().FindByPath("Loading"), nullptr);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(EntryFlowTest, WithoutTheMainSceneSettingAReturningPlayerIsToldWhy) {
    MakeEngine(std::nullopt);
    // The question counts as answered, so the start-up scene heads for the main scene and meets
    // the missing setting.
    engine().preferences().SetInt("result_gdpr", 1);
    Start("Loading");
    EXPECT_EQ(engine().activeSceneName(), "Loading");
    EXPECT_TRUE(log.Contains("Settings: \"mainScene\" is not set")) << ::testing::PrintToString(log.Texts());
}

TEST_F(EntryFlowTest, TheQuestionIsTheTitleFollowedByTheMessage) {
    MakeEngine();
    Start("GDPR");
    // The title and the message are joined as they are; the blank between them belongs to the
    // message.
    EXPECT_EQ(QuestionText(), "gravelkid uses your data. Agreed?");
    EXPECT_TRUE(IsActive("Canvas/Question"));

    // A scene that gives no message of its own takes the setting's.
    content.Write("Scenes/GDPR", ConsentScene(""));
    MakeEngine();
    Start("GDPR");
    EXPECT_EQ(QuestionText(), "gravelkid keeps your data safe.");
}

TEST_F(EntryFlowTest, AnAnswerIsStoredAndThanked) {
    struct Case {
        const char* button;
        int32_t consent;
        const char* shown;
        const char* hidden;
    };
    // Both buttons store 1 under result_gdpr, which records that the question was answered. The
    // answer itself goes to result_gdpr_sdk, 1 for yes and 0 for no, so a refusal is not asked
    // about again.
    for (const Case& c : std::vector<Case>{{"Canvas/Question/Yes", 1, "Canvas/Thanks", "Canvas/Notice"},
                                           {"Canvas/Question/No", 0, "Canvas/Notice", "Canvas/Thanks"}}) {
        SCOPED_TRACE(c.button);
        FreshInstall();
        MakeEngine();
        Start("GDPR");
        ClickButton(c.button);
        EXPECT_EQ(engine().preferences().values(),
                  (std::map<std::string, int32_t>{{"result_gdpr", 1}, {"result_gdpr_sdk", c.consent}}));
        EXPECT_FALSE(IsActive("Canvas/Question"));
        EXPECT_TRUE(IsActive(c.shown));
        EXPECT_FALSE(IsActive(c.hidden));
        // The frame gives a scene change requested by the answer the chance to happen, so that one
        // would show in the check.
        engine().Tick(kFrame);
        EXPECT_EQ(engine().activeSceneName(), "GDPR") << "an answer alone does not leave the screen";
    }
}

TEST_F(EntryFlowTest, ThePrivacyButtonOpensThePolicyAndStoresNothing) {
    MakeEngine();
    Start("GDPR");
    ClickButton("Canvas/Question/Privacy");
    EXPECT_EQ(engine().application().openedUrls(), std::vector<std::string>{"https://example.org/privacy"});
    // With nothing stored the question still counts as unanswered, and the player stays on it.
    EXPECT_TRUE(engine().preferences().values().empty());
    EXPECT_TRUE(IsActive("Canvas/Question"));
}

// A first start asks, a "yes" and the close button lead to the main scene, and the next start of
// the application goes there at once.
TEST_F(EntryFlowTest, AFirstStartAsksAndTheNextGoesStraightToTheMainScene) {
    MakeEngine();
    Start("Loading");
    ASSERT_EQ(engine().activeSceneName(), "GDPR");
    ClickButton("Canvas/Question/Yes");
    ClickButton("Canvas/Thanks/Close");
    engine().Tick(kFrame);
    EXPECT_EQ(engine().activeSceneName(), "Main");
    EXPECT_NE(engine().FindByPath("MainMarker"), nullptr);
    // Ends the first session. The next MakeEngine reads the same preference file, as FreshInstall
    // is not called in between.
    engine().Quit();

    MakeEngine();
    EXPECT_EQ(engine().preferences().GetInt("result_gdpr", 0), 1);
    // The fallback -1 can be neither answer, so a value lost in the restart would show.
    EXPECT_EQ(engine().preferences().GetInt("result_gdpr_sdk", -1), 1);
    Start("Loading");
    EXPECT_EQ(engine().activeSceneName(), "Main");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace game
