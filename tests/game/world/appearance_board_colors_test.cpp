/*
 * Checks that a board takes its particle and trail colours from one level-dependent entry of the
 * configured lists. A test stores the level, fills the lists through UseColors, builds a board
 * with MakeBoard and then ticks the engine once, because the colouring happens in that tick and
 * not while the board is made. The fixture keeps one trail material that its boards start out
 * sharing, so a test can tell whether the shared material itself was touched.
 */
#include "game/world/skate_object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/core/color_configrator.h"
#include "game/core/game_controller.h"

namespace game {
namespace {

constexpr float kFrame = 1 / 60.f;

// The index goes into red here and into blue in TrailColor, so from entry 1 on a colour shows both
// its entry and its list: ParticleColor(2) is (0.2, 0.5, 0, 1), TrailColor(2) is (0, 0.5, 0.2, 1).
engine::Color ParticleColor(int i) { return {0.1f * static_cast<float>(i), 0.5f, 0.0f, 1.0f}; }
engine::Color TrailColor(int i) { return {0.0f, 0.5f, 0.1f * static_cast<float>(i), 1.0f}; }

class BoardColors : public ::testing::Test {
protected:
    void UseColors(int particleCount, int trailCount) {
        auto colors = std::make_shared<ColorConfigrator>();
        colors->path = "Config/ColorConfigrator";
        for (int i = 0; i < particleCount; ++i) colors->skateParticleColors.push_back(ParticleColor(i));
        for (int i = 0; i < trailCount; ++i) colors->skateTrailColors.push_back(TrailColor(i));
        engine.CreateGameObject("GameController").AddComponent<GameController>()->colorConfigurator = colors;
    }

    SkateObject& MakeBoard(const char* name = "Board") {
        auto& board = engine.CreateGameObject(name);
        auto* particle = board.AddComponent<engine::ParticleSystem>();
        auto* trail = engine.CreateGameObject("Trail", &board.transform()).AddComponent<engine::TrailRenderer>();
        // Neither width is 1, so the 1.0 expected at both ends can only come from the component.
        trail->startWidth = 0.3f;
        trail->endWidth = 0.1f;
        trail->sharedMaterial = trailMaterial;
        // The references are filled in after the component is added, so whatever uses them has to
        // run later, in the next tick.
        auto* skate = board.AddComponent<SkateObject>();
        skate->particle = engine::RefTo(particle);
        skate->trail = engine::RefTo(trail);
        return *skate;
    }

    engine::Engine engine;
    std::shared_ptr<engine::Material> trailMaterial = std::make_shared<engine::Material>();
};

// The entry is the level modulo the number of colours: 7 and 12 both give 2 of five. An absent key
// counts as level 1, which gives entry 1 of five but 1 % 1 = 0 of one. Level -3 must wrap round to
// 2, since the plain C++ remainder, -3, is no index.
struct LevelCase {
    const char* name;
    std::optional<int32_t> storedLevel;  // none: the key is absent
    int colorCount;
    std::size_t expectedEntry;
};

class BoardColorsByLevel : public BoardColors, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BoardColorsByLevel, PicksTheLevelsEntryOfBothListsBeforeTheFirstFrame) {
    const LevelCase& c = GetParam();
    if (c.storedLevel) engine.preferences().SetInt("CurrentLevel", *c.storedLevel);
    UseColors(c.colorCount, c.colorCount);
    auto& board = MakeBoard();

    engine.Tick(kFrame);

    const auto entry = static_cast<int>(c.expectedEntry);
    EXPECT_EQ(board.particle->startColor, ParticleColor(entry));
    ASSERT_NE(board.trail->sharedMaterial, nullptr);
    EXPECT_EQ(board.trail->sharedMaterial->color, TrailColor(entry));
    EXPECT_EQ(board.trail->startWidth, 1.0f);
    EXPECT_EQ(board.trail->endWidth, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardColorsByLevel,
                         ::testing::Values(LevelCase{"Level7", 7, 5, 2}, LevelCase{"FreshInstall", std::nullopt, 5, 1},
                                           LevelCase{"FreshInstallOneColor", std::nullopt, 1, 0},
                                           LevelCase{"StoredFirstLevel", 0, 5, 0}, LevelCase{"CycleRepeats", 12, 5, 2},
                                           LevelCase{"NegativeLevelStaysInTheCycle", -3, 5, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardColors, RecoloursItsOwnTrailMaterialNotTheSharedOne) {
    engine.preferences().SetInt("CurrentLevel", 3);
    UseColors(5, 5);
    trailMaterial->color = {0.9f, 0.9f, 0.9f, 1.0f};
    auto& board = MakeBoard();
    engine.Tick(kFrame);
    EXPECT_EQ(board.trail->sharedMaterial->color, TrailColor(3));
    EXPECT_EQ(trailMaterial->color, (engine::Color{0.9f, 0.9f, 0.9f, 1.0f}));
}

TEST_F(BoardColors, TheNewestBoardIsTheInstance) {
    UseColors(2, 2);
    MakeBoard("Old");
    auto& newest = MakeBoard("New");
    EXPECT_EQ(SkateObject::instance.get(), &newest);
}

// The particle list's length chooses the entry, 3 % 5 = 3, and the two trail colours have no entry
// 3. The index is not wrapped again to 3 % 2 = 1: the trail stays grey while the particles are
// still coloured.
TEST_F(BoardColors, AShortTrailListLeavesTheTrailColourWithAWarning) {
    engine.preferences().SetInt("CurrentLevel", 3);
    UseColors(5, 2);
    trailMaterial->color = {0.9f, 0.9f, 0.9f, 1.0f};
    auto& board = MakeBoard();
    engine::LogCapture log;
    engine.Tick(kFrame);
    EXPECT_EQ(board.particle->startColor, ParticleColor(3));
    EXPECT_EQ(board.trail->sharedMaterial->color, (engine::Color{0.9f, 0.9f, 0.9f, 1.0f}));
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_NE(log.lines()[0].text.find("skateTrailColors[3]"), std::string::npos);
}

// With no particle colours there is no length to wrap the level by, so the trail is left alone too
// and still holds the very same material object, not a copy.
TEST_F(BoardColors, NoParticleColoursLeaveTheBoardAsItIs) {
    UseColors(0, 0);
    auto& board = MakeBoard();
    const engine::Color before = board.particle->startColor;
    engine::LogCapture log;
    engine.Tick(kFrame);
    EXPECT_EQ(board.particle->startColor, before);
    EXPECT_EQ(board.trail->sharedMaterial, trailMaterial);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace game
