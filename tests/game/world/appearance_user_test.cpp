/*
 * Checks how UserConfigration dresses the skater from the heat, skin and skate indices kept in the
 * preferences. Dress builds him from the fixture's materials, textures and board templates. The
 * textures are already on their materials when it returns, whereas the boards are listed only
 * after one more frame. Stored choices, changed tables and log captures therefore have to be in
 * place before Dress is called. Later choices go through the setters, which must update both the
 * look and the stored index.
 */
#include "game/world/user_configration.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "tests/engine/core/recorder.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using testing::ExpectNear;

constexpr float kFrame = 1 / 60.f;
constexpr int kTableSize = 3;

std::shared_ptr<engine::Texture2D> Texture(std::string name) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = std::move(name);
    return texture;
}

// The skater: hat and body materials shared with the scene, three hats, skins and boards, and
// the skate holder turned and lifted a little under a turned root.
class Appearance : public ::testing::Test {
protected:
    Appearance() {
        for (int i = 0; i < kTableSize; ++i) {
            heats.push_back(Texture("Heat" + std::to_string(i)));
            skins.push_back(Texture("Skin" + std::to_string(i)));
            const std::string board = "Board" + std::to_string(i);
            boards.push_back(std::make_shared<engine::testing::CodePrefab>(
                [board](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                    return e.CreateGameObject(board, parent);
                }));
        }
    }

    // The batch holds the component's start-up back until EndCreationBatch, when the materials,
    // holder and tables are all set. Without it UserConfigration would wake inside AddComponent
    // and find its fields still empty.
    UserConfigration& Dress() {
        engine.BeginCreationBatch();
        auto& skater = engine.CreateGameObject("Player");
        skater.transform().SetPosition({5.0f, 0.0f, 3.0f});
        skater.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
        holder = &engine.CreateGameObject("SkateHolder", &skater.transform());
        // In the world the holder stands at about (5.05, 0.2, 3.09) and faces 120 degrees: the
        // root's 30-degree turn swings the 0.1 step forward, and 30 + 90 add up. A board left at
        // the origin or given only the local values would fail the placement checks.
        holder->transform().SetLocalPosition({0.0f, 0.2f, 0.1f});
        holder->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        auto* user = skater.AddComponent<UserConfigration>();
        user->heatMaterial = heatMaterial;
        user->bodyMaterial = bodyMaterial;
        user->skateTransform = engine::RefTo(&holder->transform());
        user->heats = heats;
        user->skins = skins;
        user->skates.assign(boards.begin(), boards.end());
        engine.EndCreationBatch();
        return *user;
    }

    void Store(const char* key, int32_t value) { engine.preferences().SetInt(key, value); }

    // The boards under the holder once the frame's destroys are done.
    [[nodiscard]] std::vector<std::string> BoardsAfterFrame() {
        engine.Tick(kFrame);
        std::vector<std::string> names;
        for (const auto& child : holder->transform().children()) names.push_back(child->name());
        return names;
    }

    // Compares pointers, so a material must hold the very texture from the table. The indices are
    // not checked here: they must be 0 to 2, and neither table may have been cleared.
    void ExpectWearing(int heat, int skin) const {
        EXPECT_EQ(heatMaterial->mainTexture, heats[static_cast<std::size_t>(heat)]);
        EXPECT_EQ(bodyMaterial->mainTexture, skins[static_cast<std::size_t>(skin)]);
    }

    engine::Engine engine;
    std::shared_ptr<engine::Material> heatMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> bodyMaterial = std::make_shared<engine::Material>();
    std::vector<std::shared_ptr<engine::Texture2D>> heats, skins;
    std::vector<std::shared_ptr<const engine::Prefab>> boards;
    engine::GameObject* holder = nullptr;
};

TEST_F(Appearance, AFreshInstallWearsTheFirstOfEverything) {
    const auto& user = Dress();
    EXPECT_EQ(UserConfigration::instance.get(), &user);
    ExpectWearing(0, 0);
    EXPECT_EQ(BoardsAfterFrame(), std::vector<std::string>{"Board0"});
}

TEST_F(Appearance, WearsTheStoredChoicesAsTheyAre) {
    Store("heat", 2);
    Store("skin", 1);
    Store("skate", 2);
    Dress();
    ExpectWearing(2, 1);
    EXPECT_EQ(BoardsAfterFrame(), std::vector<std::string>{"Board2"});
    const engine::Transform& board = holder->transform().GetChild(0);
    ExpectNear(board.position(), holder->transform().position());
    ExpectNear(board.forward(), holder->transform().forward());
}

struct BadIndexCase {
    const char* key;
    int32_t stored;
};

class AppearanceBadIndex : public Appearance, public ::testing::WithParamInterface<BadIndexCase> {};

// All three keys start at the valid index 1 and only one is then spoiled, so the fallback to 0
// must show on that piece alone. With skin stored as -1 the skater wears Heat1, Skin0 and Board1.
TEST_P(AppearanceBadIndex, FallsBackToTheFirstEntryWithOneWarning) {
    const BadIndexCase& c = GetParam();
    for (const char* key : {"heat", "skin", "skate"}) Store(key, 1);
    Store(c.key, c.stored);

    engine::LogCapture log;
    Dress();

    const std::string key = c.key;
    ExpectWearing(key == "heat" ? 0 : 1, key == "skin" ? 0 : 1);
    EXPECT_EQ(BoardsAfterFrame(), std::vector<std::string>{key == "skate" ? "Board0" : "Board1"});
    // The capture spans Dress and the frame after it, so the two pieces with valid indices must
    // log nothing.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    const std::string& line = log.lines()[0].text;
    EXPECT_NE(line.find("\"" + key + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(std::to_string(c.stored)), std::string::npos) << line;
    // The store keeps what the player had: nothing is written over it.
    EXPECT_EQ(engine.preferences().GetInt(c.key), c.stored);
}

// Index 3 is the first one past a table of three; -1 lies below the table and 17 far beyond it.
INSTANTIATE_TEST_SUITE_P(Cases, AppearanceBadIndex,
                         ::testing::Values(BadIndexCase{"heat", kTableSize}, BadIndexCase{"skin", -1},
                                           BadIndexCase{"skate", 17}),
                         [](const auto& info) { return std::string(info.param.key); });

// The table is cleared before Dress hands it to the component. Not even index 0 has an entry then,
// so the scene's hat stays, while the skin is still dressed from its own table.
TEST_F(Appearance, AnEmptyTableLeavesItsPieceAsItWas) {
    auto originalHat = Texture("SceneHat");
    heatMaterial->mainTexture = originalHat;
    heats.clear();
    engine::LogCapture log;
    Dress();
    EXPECT_EQ(heatMaterial->mainTexture, originalHat);
    EXPECT_EQ(bodyMaterial->mainTexture, skins[0]);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

// The second hat choice must win on the material and in the store without a tick in between.
// Exactly one Board0 has to remain, so building the board again would fail too.
TEST_F(Appearance, ChoosingAHatOrSkinStoresItAndLeavesTheBoardAlone) {
    auto& user = Dress();
    engine.Tick(kFrame);
    user.SetHeat(2);
    user.SetHeat(1);
    user.SetSkin(2);
    EXPECT_EQ(engine.preferences().GetInt("heat"), 1);
    EXPECT_EQ(engine.preferences().GetInt("skin"), 2);
    ExpectWearing(1, 2);
    EXPECT_EQ(BoardsAfterFrame(), std::vector<std::string>{"Board0"});
}

TEST_F(Appearance, ChoosingABoardReplacesTheOldOneAtTheHolder) {
    auto& user = Dress();
    engine.Tick(kFrame);
    user.SetSkate(1);
    EXPECT_EQ(engine.preferences().GetInt("skate"), 1);
    EXPECT_EQ(BoardsAfterFrame(), std::vector<std::string>{"Board1"});
    // Child 0 is sure to be the new board only after BoardsAfterFrame has run the frame that
    // removes the old one.
    const engine::Transform& board = holder->transform().GetChild(0);
    ExpectNear(board.position(), holder->transform().position());
    ExpectNear(board.forward(), holder->transform().forward());
    ExpectWearing(0, 0);
}

// No frame runs between the choices, so Board0 is still waiting to be removed when the second one
// comes. Each choice must drop the board of the one before, or Board1 would stay beside Board2.
TEST_F(Appearance, TwoBoardChoicesInOneFrameLeaveOnlyTheLast) {
    auto& user = Dress();
    engine.Tick(kFrame);
    user.SetSkate(1);
    user.SetSkate(2);
    EXPECT_EQ(BoardsAfterFrame(), std::vector<std::string>{"Board2"});
}

}  // namespace
}  // namespace game
