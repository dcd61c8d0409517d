/*
 * Writes small colour files into a temporary content folder and checks what ColorConfigrator::Load
 * returns for them and what it logs. The fixture creates one engine on first use, and a test's
 * loads share it and one log capture, so a test with several cases clears the log between them. A
 * good file gives a filled object and a bad one gives null with an error line. The last test takes
 * the longer path, through a scene whose component field names the colour file.
 */
#include "game/core/color_configrator.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/game_controller.h"
#include "tests/support/temp_content.h"

namespace game {
namespace {

using nlohmann::json;

// Members are destroyed in reverse order, so engine_ goes first, while the content folder and the
// log capture it may still use exist.
class ColorConfigratorTest : public ::testing::Test {
protected:
    engine::Engine& MakeEngine() {
        engine::EngineConfig config;
        config.contentDir = content.dir();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        return *engine_;
    }
    std::shared_ptr<const ColorConfigrator> Load(const std::string& path) {
        // The engine is made once and kept, so files written between two calls must be picked up
        // by an engine that is already running.
        if (!engine_) MakeEngine();
        return ColorConfigrator::Load(engine_->resources(), path);
    }

    support::TempContent content;
    engine::LogCapture log;

private:
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ColorConfigratorTest, ReadsEveryListInOrder) {
    content.Write("Config/Colors", json{{"defaultWayAroundColor", "#FF000080"},
                                        {"defaultWayMiddleColor", {0, 1, 0}},
                                        {"skateParticleColors", {{0.1, 0.2, 0.3, 0.4}, "#0000FF"}},
                                        {"skateTrailColors", {"#FFFFFF", "#000000"}},
                                        {"bonusWayAroundColors", {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}},
                                        {"bonusWayMiddleColors", {{0, 0, 0, 1}}},
                                        {"bonusTrailColor", {{0.5, 0.5, 0.5, 1}}}});
    const auto colors = Load("Config/Colors");
    ASSERT_NE(colors, nullptr) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(colors->path, "Config/Colors");
    // Eight hex digits carry alpha last: 80 is 128 in decimal, so alpha is 128 / 255, about 0.502.
    // The middle colour was written as three numbers, and its missing alpha becomes 1.
    EXPECT_EQ(colors->defaultWayAroundColor, (engine::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(colors->defaultWayMiddleColor, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(colors->skateParticleColors, (std::vector<engine::Color>{{0.1f, 0.2f, 0.3f, 0.4f}, {0, 0, 1, 1}}));
    EXPECT_EQ(colors->skateTrailColors, (std::vector<engine::Color>{{1, 1, 1, 1}, {0, 0, 0, 1}}));
    EXPECT_EQ(colors->bonusWayAroundColors, (std::vector<engine::Color>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}));
    EXPECT_EQ(colors->bonusWayMiddleColors, (std::vector<engine::Color>{{0, 0, 0, 1}}));
    EXPECT_EQ(colors->bonusTrailColor, (std::vector<engine::Color>{{0.5f, 0.5f, 0.5f, 1}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ColorConfigratorTest, AKeyLeftOutKeepsItsDefault) {
    // With a single key present, the absent colour stays a value-initialised Color and the absent
    // list stays empty.
    content.Write("Colors", json{{"bonusWayAroundColors", {"#010203"}}});
    const auto colors = Load("Colors");
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->defaultWayAroundColor, engine::Color{});
    EXPECT_TRUE(colors->skateParticleColors.empty());
    EXPECT_EQ(colors->bonusWayAroundColors.size(), 1u);
}

// Each problem is an error line naming the file and the key; nothing is half loaded.
TEST_F(ColorConfigratorTest, BadFilesAreNamedWithTheirProblem) {
    struct Case {
        const char* what;
        std::string text;  // the file as written; empty for no file
        std::string path;
        std::string error;
    };
    // The error gives the place as a path into the JSON. In the second row [1, 0, 0] at index 0 is
    // a good colour and "red" at index 1 is not, hence /bonusWayMiddleColors/1.
    const std::vector<Case> cases = {
        {"misspelt key", R"({"bonusWayAroundColours": []})", "Config/Colors",
         "content/Config/Colors.json: /bonusWayAroundColours: unknown key"},
        {"not a colour", R"({"bonusWayMiddleColors": [[1, 0, 0], "red"]})", "Config/Colors",
         "content/Config/Colors.json: /bonusWayMiddleColors/1: expected a colour"},
        {"not a list", R"({"skateTrailColors": "#FFFFFF"})", "Config/Colors",
         "content/Config/Colors.json: /skateTrailColors: expected an array"},
        {"not an object", R"([1, 2])", "Config/Colors", "content/Config/Colors.json: expected an object of colours"},
        {"invalid JSON", R"({"defaultWayAroundColor": )", "Config/Colors",
         "content/Config/Colors.json: is not valid JSON"},
        {"no file", "", "Config/Missing", "content/Config/Missing.json: cannot be read"},
        {"outside the content folder", "", "../Colors", "not a resource path inside the content folder"},
        {"absolute path", "", "/etc/Colors", "not a resource path inside the content folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this an error line left by an earlier case could satisfy the checks below.
        log.Clear();
        if (!c.text.empty()) {
            std::filesystem::create_directories(content.dir() / "Config");
            // Raw text is written because a json value could not hold the cut-off object of the
            // invalid case. Opening the stream truncates the file, and the temporary closes at the
            // end of the statement, so Load sees the complete new text.
            std::ofstream(content.dir() / (c.path + ".json"), std::ios::binary) << c.text;
        }
        // Five cases load Config/Colors through the same engine, so a failure must be worked out
        // again from the file. A remembered failure would log nothing new after the Clear above.
        EXPECT_EQ(Load(c.path), nullptr);
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.error)) << ::testing::PrintToString(log.Texts());
    }
}

TEST_F(ColorConfigratorTest, ALinkOutOfTheContentFolderIsRefused) {
    const std::filesystem::path outside = content.dir().parent_path() / "outside-colors.json";
    // The target holds valid colours, so the refusal can come from the link alone and not from the
    // content.
    std::ofstream(outside) << R"({"defaultWayAroundColor": "#102030"})";
    std::filesystem::create_directories(content.dir() / "Config");
    std::filesystem::create_symlink(outside, content.dir() / "Config" / "Linked.json");
    EXPECT_EQ(Load("Config/Linked"), nullptr);
    EXPECT_TRUE(log.Contains("content/Config/Linked.json: is a symbolic link that leads out of the content folder"))
        << ::testing::PrintToString(log.Texts());
}

// As a component field the configuration is named by its resource path, and a missing one stops
// the scene from loading with a line naming the field.
TEST_F(ColorConfigratorTest, AFieldNamesTheConfigurationByItsPath) {
    content.Write("Config/Colors", json{{"defaultWayAroundColor", "#102030"}});
    auto scene = [](const char* config) {
        return json{{"objects",
                     {{{"name", "GameController"},
                       {"components", {{{"type", "GameController"}, {"colorConfigurator", config}}}}}}}};
    };
    content.Write("Scenes/Good", scene("Config/Colors"));
    content.Write("Scenes/Bad", scene("Config/Nothing"));
    engine::Engine& engine = MakeEngine();

    ASSERT_TRUE(engine.LoadSceneNow("Good")) << ::testing::PrintToString(log.Texts());
    const auto* game = engine.FindByPath("GameController")->GetComponent<GameController>();
    ASSERT_NE(game->colorConfigurator, nullptr);
    EXPECT_EQ(game->colorConfigurator->defaultWayAroundColor,
              (engine::Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}));
    // Writing the field back gives the resource path, not the colours, so a saved scene still
    // refers to the file.
    const engine::FieldInfo* field = game->typeInfo()->FindField("colorConfigurator");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->write(*game), json("Config/Colors"));

    // The good load is done; from here the log holds just what the bad scene reports.
    log.Clear();
    EXPECT_FALSE(engine.LoadSceneNow("Bad"));
    EXPECT_TRUE(
        log.Contains("content/Scenes/Bad.json: /objects/0/components/0/colorConfigurator: missing colour "
                     "configuration \"Config/Nothing\""))
        << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace game
