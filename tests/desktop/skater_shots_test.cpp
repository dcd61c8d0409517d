// What the skater looks like in the desktop game, from screenshots taken in a private X server:
// his limbs move through the push cycle while he rides Level1, at its finish he dances beside
// the open chest, and the new-dance offer shows the dancer dancing in its panel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/screenshot.h"
#include "app/desktop/ttf_rasteriser.h"
#include "app/desktop/window.h"
#include "app/render/ad_overlay.h"
#include "app/render/renderer.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/data_manager.h"
#include "tests/desktop/png_probe.h"
#include "tests/desktop/xvfb_display.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::PixelRect;
using desktop_test::PngProbe;
using desktop_test::Rgb;
using desktop_test::XvfbDisplay;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const fs::path kContent = GK_SOURCE_DIR "/content";

// The default skin and his face and hands, in any light of the scene.
bool IsFlesh(Rgb c) { return c.r > 90 && c.g > 0.66 * c.r && c.g < 0.9 * c.r && c.b > 0.46 * c.r && c.b < 0.76 * c.r; }
bool IsChestWood(Rgb c) {
    return c.r > 35 && c.g > 0.5 * c.r && c.g < 0.7 * c.r && c.b > 0.16 * c.r && c.b < 0.4 * c.r;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, pixels = 0;
    [[nodiscard]] int width() const { return right - left + 1; }
    [[nodiscard]] int height() const { return bottom - top + 1; }
};

// Where the pixels that pass `test` lie within `area`.
Box Bounds(const PngProbe& shot, PixelRect area, bool (*test)(Rgb)) {
    Box box;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (test(shot.At(x, y))) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y),
                       box.pixels + 1};
            }
    return box;
}

PngProbe Load(const fs::path& file) {
    std::string error;
    std::optional<PngProbe> shot = PngProbe::Load(file, error);
    if (!shot) throw std::runtime_error(error);
    return std::move(*shot);
}

// The bot rides Level1 from the menu as a new player who has answered the consent question. It
// reaches the end target about 10 s in; the success screen comes 5 s after that.
TEST(SkaterShots, HePushesWhileRidingAndDancesBesideTheOpenChestAtTheFinish) {
    XvfbDisplay display;
    const support::TempFolder folder("skater-shots");
    folder.Write("prefs.json", "{\"result_gdpr\": 1}");
    // Six moments 0.3 s apart span one push-and-glide cycle (1.8 s) of the ride.
    const std::vector<double> rideAt = {2.4, 2.7, 3.0, 3.3, 3.6, 3.9};
    std::string command = "DISPLAY=" + display.name() + " " + support::BuiltProgram("gravelkid").string() +
                          " --content " + kContent.string() + " --prefs " + (folder / "prefs.json").string() +
                          " --autoplay";
    for (std::size_t i = 0; i < rideAt.size(); ++i)
        command += " --screenshot " + (folder / ("ride" + std::to_string(i) + ".png")).string() + " --at " +
                   std::to_string(rideAt[i]);
    command +=
        " --screenshot " + (folder / "finish.png").string() + " --at 12.6 > " + (folder / "log.txt").string() + " 2>&1";
    const support::ProgramRun run = support::RunCommand(command);
    ASSERT_EQ(run.exitCode, 0) << command;

    // The skater stands near the middle of the picture while he rides; his outline changes as
    // the back foot goes down to push and comes up again.
    const PixelRect rider{170, 330, 200, 260};
    std::vector<Box> outlines;
    for (std::size_t i = 0; i < rideAt.size(); ++i) {
        outlines.push_back(Bounds(Load(folder / ("ride" + std::to_string(i) + ".png")), rider, IsFlesh));
        ASSERT_GT(outlines.back().pixels, 80) << "no skater in the middle of the ride picture at " << rideAt[i] << " s";
    }
    int moved = 0, fewest = outlines[0].pixels, most = outlines[0].pixels, narrowest = outlines[0].width();
    for (const Box& a : outlines) {
        fewest = std::min(fewest, a.pixels);
        most = std::max(most, a.pixels);
        narrowest = std::min(narrowest, a.width());
        for (const Box& b : outlines)
            moved = std::max(moved, std::abs(a.left - b.left) + std::abs(a.right - b.right) + std::abs(a.top - b.top) +
                                        std::abs(a.bottom - b.bottom));
    }
    EXPECT_GE(moved, 6) << "his outline stays the same through the push cycle";
    EXPECT_GT(most - fewest, fewest / 10) << "as much of him shows at every moment of the push cycle";

    // At the finish the close-up shows him from the front, arms out in a dance, and the chest.
    const PngProbe finish = Load(folder / "finish.png");
    const Box dancer = Bounds(finish, {60, 150, 420, 500}, IsFlesh);
    ASSERT_GT(dancer.pixels, 2000) << "no dancer in the close-up";
    EXPECT_GT(dancer.width(), 2 * narrowest) << "his arms are not out";
    EXPECT_GT(dancer.width(), dancer.height() / 2);
    const double wood = finish.Share({0, 120, kWidth, 740}, IsChestWood);
    EXPECT_GT(wood, 0.03) << "no chest in the close-up";
}

// The offer on the success screen, drawn by the game's renderer: its 3D view shows the dancer,
// not a blank card, and the dancer moves.
TEST(SkaterShots, TheNewDanceOfferShowsTheDancerDancing) {
    XvfbDisplay display;
    ASSERT_EQ(setenv("DISPLAY", display.name().c_str(), 1), 0);
    const support::TempFolder folder("skater-shots");
    std::string error;
    auto settings = engine::Settings::Load(kContent / "settings.json", {}, &error);
    ASSERT_TRUE(settings) << error;
    engine::EngineConfig config;
    config.contentDir = kContent;
    config.settings = std::move(*settings);
    engine::Engine engine(std::move(config));
    engine::LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    desktop::Window window("offer", kWidth, kHeight);
    render::Renderer renderer(kContent, std::make_unique<desktop::TtfRasteriser>(kFont));
    render::AdOverlay overlay(engine);
    const engine::Vector2 size = window.drawableSize();
    engine.eventSystem().SetScreenSize(size);

    engine.Tick(1 / 60.f);
    engine::GameObject* success = engine.FindByPath("Canvas/SuccessPanel");
    engine::GameObject* offer = engine.FindByPath("Canvas/SuccessPanel/GetDancePanel");
    engine::GameObject* dancer = engine.FindByPath("Canvas/SuccessPanel/GetDancePanel/Dancer");
    ASSERT_TRUE(success && offer && dancer);
    success->SetActive(true);
    offer->SetActive(true);
    auto shoot = [&](const std::string& name) {
        EXPECT_TRUE(renderer.Draw(engine, overlay, size)) << "the scene has started, so the frame is drawn";
        std::string problem;
        EXPECT_TRUE(desktop::SaveScreenshot(folder / name, static_cast<int>(size.x), static_cast<int>(size.y), problem))
            << problem;
        window.Swap();
        return Load(folder / name);
    };
    for (int i = 0; i < 40; ++i) engine.Tick(1 / 60.f);
    const PngProbe first = shoot("first.png");
    for (int i = 0; i < 15; ++i) engine.Tick(1 / 60.f);
    const PngProbe later = shoot("later.png");

    const engine::Rect view = dancer->GetComponent<engine::RectTransform>()->ScreenRect(size);
    const PixelRect area{static_cast<int>(view.x), static_cast<int>(size.y - view.y - view.height),
                         static_cast<int>(view.width), static_cast<int>(view.height)};
    const Box body = Bounds(first, area, IsFlesh);
    EXPECT_GT(body.pixels, 400) << "no dancer in the offer's view";
    EXPECT_GT(body.height(), area.height / 3) << "the dancer is not the size of the view";
    EXPECT_LT(first.ShareNear(area, {242, 242, 242}, 20), 0.05) << "the old blank card is still there";
    EXPECT_GT(first.MeanDifference(later, area), 0.5) << "the dancer stands still";
}

}  // namespace
