// The fallen skater in the desktop game: two seconds after he rides into an obstacle on Level1 his
// ragdoll lies on the road in the middle of the view, drawn by the game's renderer in a private X
// server. The game-over panel covers him there; the check looks at the world behind it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/screenshot.h"
#include "app/desktop/ttf_rasteriser.h"
#include "app/desktop/window.h"
#include "app/render/ad_overlay.h"
#include "app/render/renderer.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/ui/event_system.h"
#include "game/core/game_controller.h"
#include "game/runner/player_controller.h"
#include "tests/desktop/png_probe.h"
#include "tests/desktop/xvfb_display.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::PixelRect;
using desktop_test::PngProbe;
using desktop_test::Rgb;
using desktop_test::XvfbDisplay;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrame = 1 / 60.f;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const fs::path kContent = GK_SOURCE_DIR "/content";

// The default skin and his face and hands, in any light of the scene. Skin is warm, green well
// above blue; that keeps out the pink blends along the red-and-white kerbs, where green equals blue.
bool IsFlesh(Rgb c) {
    return c.r > 90 && c.g > 0.66 * c.r && c.g < 0.9 * c.r && c.b > 0.46 * c.r && c.b < 0.76 * c.r &&
           c.g - c.b > 0.08 * c.r;
}

int CountIn(const PngProbe& shot, PixelRect area, bool (*test)(Rgb)) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

class RagdollShot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("DISPLAY", display_.name().c_str(), 1), 0);
        std::string error;
        auto settings = engine::Settings::Load(kContent / "settings.json", {}, &error);
        ASSERT_TRUE(settings) << error;
        engine::EngineConfig config;
        config.contentDir = kContent;
        config.settings = std::move(*settings);
        engine_.emplace(std::move(config));
        ASSERT_TRUE(engine_->LoadSceneNow("Main"));
        window_.emplace("ragdoll", kWidth, kHeight);
        renderer_.emplace(kContent, std::make_unique<desktop::TtfRasteriser>(kFont));
        overlay_.emplace(*engine_);
        size_ = window_->drawableSize();
        engine_->eventSystem().SetScreenSize(size_);
        Seconds(kFrame);
        ASSERT_TRUE(game::GameController::instance && game::PlayerController::instance);
    }
    void TearDown() override {
        if (HasFailure()) {
            folder_.Keep();
            std::printf("The screenshots stay in %s\n", folder_.path().c_str());
        }
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine_->Tick(kFrame);
    }
    PngProbe Shoot(const std::string& name) {
        EXPECT_TRUE(renderer_->Draw(*engine_, *overlay_, size_)) << "the scene has started, so the frame is drawn";
        std::string problem;
        EXPECT_TRUE(desktop::SaveScreenshot(folder_.path() / name, static_cast<int>(size_.x), static_cast<int>(size_.y),
                                            problem))
            << problem;
        window_->Swap();
        std::string error;
        std::optional<PngProbe> shot = PngProbe::Load(folder_.path() / name, error);
        if (!shot) throw std::runtime_error(error);
        return std::move(*shot);
    }

    XvfbDisplay display_;
    support::TempFolder folder_{"ragdoll-shot"};
    engine::LogCapture log_;
    std::optional<engine::Engine> engine_;
    std::optional<desktop::Window> window_;
    std::optional<render::Renderer> renderer_;
    std::optional<render::AdOverlay> overlay_;
    engine::Vector2 size_{0.0f};
};

TEST_F(RagdollShot, TwoSecondsAfterTheCrashHeLiesOnTheRoadInTheMiddleOfTheView) {
    game::PlayerController& player = *game::PlayerController::instance;
    game::GameController::instance->StartGame();
    Seconds(0.5f);
    player.SetMoveStatus(true);
    Seconds(1.0f);
    // An obstacle where he rides, as Level1's cube would be.
    engine::GameObject& obstacle = engine_->CreateGameObject("Obstacle");
    obstacle.tag = "Obstacle";
    obstacle.transform().SetPosition(player.transform().position());
    obstacle.AddComponent<engine::BoxCollider>()->isTrigger = true;
    Seconds(kFrame);
    ASSERT_TRUE(player.isCollided);
    Seconds(2.0f);

    engine::GameObject* panel = engine_->FindByPath("Canvas/GameOverPanel");
    ASSERT_TRUE(panel && panel->activeSelf()) << "the crash opens the game-over panel";
    panel->SetActive(false);
    const PngProbe fallen = Shoot("fallen.png");

    // The middle of the view, where the camera keeps him, down to the road in front of it.
    const PixelRect middle{kWidth / 4, kHeight * 35 / 100, kWidth / 2, kHeight * 35 / 100};
    EXPECT_GT(CountIn(fallen, middle, IsFlesh), 150) << "no skater lying in view";
    const PixelRect top{0, 0, kWidth, kHeight / 4};
    EXPECT_EQ(CountIn(fallen, top, IsFlesh), 0) << "a part of him flew up out of the road's view";
}

}  // namespace
