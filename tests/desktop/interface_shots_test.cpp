// The interface as a player sees it in the desktop game, read from its screenshots under a
// private X server: the rating prompt's stars, the store's item pictures, the shop's BACK button
// beside the settings gear, the first frame after a scene load, and a sideways window. Where a
// check needs a place on screen, the engine lays the content out at the window's size.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/content/preferences.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/runner/player_controller.h"
#include "game/services/store_manager.h"
#include "tests/desktop/game_process.h"
#include "tests/desktop/png_probe.h"
#include "tests/desktop/xvfb_display.h"
#include "tests/support/temp_folder.h"

namespace {

using desktop_test::Clock;
using desktop_test::Environment;
using desktop_test::GameProcess;
using desktop_test::PixelRect;
using desktop_test::PngProbe;
using desktop_test::Rgb;
using desktop_test::WindowPoint;
using desktop_test::XvfbDisplay;

const std::filesystem::path kContent = GK_SOURCE_DIR "/content";
constexpr float kFrame = 1.0f / 60.0f;
constexpr auto kExitTimeout = std::chrono::seconds(30);

struct WindowSize {
    int width = 0, height = 0;
    [[nodiscard]] engine::Vector2 vector() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    [[nodiscard]] std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

[[nodiscard]] Rgb ToRgb(const engine::Color& c) { return {c.r * 255.0, c.g * 255.0, c.b * 255.0}; }

[[nodiscard]] bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The main scene laid out at a window size, from a store holding `prefs`, run for `seconds`.
class LaidOutMain {
public:
    LaidOutMain(WindowSize window, const nlohmann::json& prefs, float seconds) : window_(window) {
        quiet_ = std::make_unique<engine::LogCapture>();
        std::string error;
        auto settings = engine::Settings::Load(kContent / "settings.json", {}, &error);
        if (!settings) throw std::runtime_error(error);
        engine::EngineConfig config;
        config.contentDir = kContent;
        config.settings = std::move(*settings);
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        for (const auto& [key, value] : prefs.items()) engine_->preferences().SetInt(key, value.get<int>());
        if (!engine_->LoadSceneNow("Main")) throw std::runtime_error("the main scene does not load");
        engine_->eventSystem().SetScreenSize(window.vector());
        Run(seconds);
    }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine_->Tick(kFrame);
    }
    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    [[nodiscard]] engine::GameObject& Object(const std::string& path) const {
        engine::GameObject* object = engine_->FindByPath(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    [[nodiscard]] PixelRect Rect(const std::string& path) const { return ToPixels(ScreenRect(path)); }
    [[nodiscard]] engine::Rect ScreenRect(const std::string& path) const {
        const auto* rect = Object(path).GetComponent<engine::RectTransform>();
        if (!rect) throw std::runtime_error(path + " has no rectangle");
        return rect->ScreenRect(window_.vector());
    }
    [[nodiscard]] PixelRect ToPixels(const engine::Rect& r) const {
        const int x0 = static_cast<int>(std::lround(r.xMin())), x1 = static_cast<int>(std::lround(r.xMax()));
        const int top = static_cast<int>(std::lround(static_cast<float>(window_.height) - r.yMax()));
        const int bottom = static_cast<int>(std::lround(static_cast<float>(window_.height) - r.yMin()));
        return {x0, top, x1 - x0, bottom - top};
    }
    // Where the skater stands on screen: from his feet to above his head, as wide as he is.
    [[nodiscard]] PixelRect Skater() const {
        const game::PlayerController* player = game::PlayerController::instance.get();
        const engine::Camera* camera = engine::MainCamera(*engine_);
        if (!player || !camera) throw std::runtime_error("no skater or no camera");
        const engine::Vector3 feet = player->transform().position();
        engine::Vector2 lo(1e9f), hi(-1e9f);
        for (const engine::Vector3 corner : {engine::Vector3{-0.5f, -0.4f, 0}, engine::Vector3{0.5f, -0.4f, 0},
                                             engine::Vector3{-0.5f, 1.8f, 0}, engine::Vector3{0.5f, 1.8f, 0}}) {
            const engine::Vector3 p = camera->WorldToScreenPoint(feet + corner, window_.vector());
            lo = glm::min(lo, engine::Vector2(p));
            hi = glm::max(hi, engine::Vector2(p));
        }
        return ToPixels(engine::Rect::MinMax(lo, hi));
    }

private:
    WindowSize window_;
    std::unique_ptr<engine::LogCapture> quiet_;  // the game's log lines stay out of the test's output
    std::unique_ptr<engine::Engine> engine_;
};

[[nodiscard]] WindowPoint Centre(const PixelRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The share of a region's pixels that changed between two pictures by more than `by`.
[[nodiscard]] double ShareChanged(const PngProbe& a, const PngProbe& b, PixelRect rect, double by) {
    int changed = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            changed += desktop_test::Distance(a.At(x, y), b.At(x, y)) > by ? 1 : 0;
    return static_cast<double>(changed) / std::max(1, rect.width * rect.height);
}

// Runs the desktop game in its own X server until it has taken its screenshots; clicks (window
// points, game seconds) land as the game's clock reaches them.
class InterfaceShots : public ::testing::Test {
protected:
    void TearDown() override {
        if (!HasFailure()) return;
        folder_.Keep();
        std::printf("The game's files (screenshots, output) stay in %s\n", dir_.c_str());
    }

    struct Click {
        WindowPoint at;
        double seconds = 0.0;
    };

    // The screenshots named by file and game time, in time order.
    std::vector<PngProbe> Play(WindowSize window, const nlohmann::json& prefs,
                               const std::vector<std::pair<std::string, double>>& shots,
                               const std::vector<Click>& clicks = {}) {
        XvfbDisplay display("1920x2000x24");
        Environment env;
        env.Set("DISPLAY", display.name());
        env.Set("SDL_AUDIODRIVER", "dummy");
        env.Set("XDG_CONFIG_HOME", (dir_ / "config").string());
        env.Set("XDG_DATA_HOME", (dir_ / "data").string());
        const std::filesystem::path prefsFile = dir_ / "prefs.json";
        std::ofstream(prefsFile) << prefs.dump();
        const char* binDir = std::getenv("GK_BIN_DIR");
        if (!binDir) throw std::runtime_error("GK_BIN_DIR names the folder of the built programs");
        std::vector<std::string> argv = {(std::filesystem::path(binDir) / "gravelkid").string(),
                                         "--content",
                                         kContent.string(),
                                         "--prefs",
                                         prefsFile.string(),
                                         "--window",
                                         window.text()};
        // A first picture pins the game clock for the clicks (which come after it).
        const std::filesystem::path clockShot = dir_ / "clock.png";
        if (!clicks.empty()) argv.insert(argv.end(), {"--screenshot", clockShot.string(), "--at", "0.05"});
        for (const auto& [name, at] : shots)
            argv.insert(argv.end(), {"--screenshot", (dir_ / name).string(), "--at", std::to_string(at)});
        GameProcess game(argv, env, dir_ / "stderr.txt");
        if (!clicks.empty()) {
            const auto line = game.out.WaitFor("Screenshot " + clockShot.string() + " at ");
            if (!line) throw std::runtime_error("no first picture:\n" + game.out.All());
            const double shotAt = std::stod(line->text.substr(line->text.rfind(" at ") + 4));
            const std::string found =
                desktop_test::Xdotool(env, {"search", "--sync", "--name", "^gravelkid$"}, std::chrono::seconds(15));
            const std::string id = found.substr(0, found.find('\n'));
            for (const Click& click : clicks) {
                std::this_thread::sleep_until(line->at + std::chrono::duration_cast<Clock::duration>(
                                                             std::chrono::duration<double>(click.seconds - shotAt)));
                desktop_test::Xdotool(env, {"mousemove", "--window", id, std::to_string(click.at.x),
                                            std::to_string(click.at.y), "click", "1"});
            }
        }
        const std::optional<int> code = game.child.Wait(kExitTimeout);
        if (!code || *code != 0) throw std::runtime_error("the game did not end well:\n" + game.out.All());
        std::vector<PngProbe> pictures;
        for (const auto& [name, at] : shots) {
            std::string error;
            auto probe = PngProbe::Load(dir_ / name, error);
            if (!probe) throw std::runtime_error(error);
            pictures.push_back(std::move(*probe));
        }
        return pictures;
    }

    support::TempFolder folder_{"interface"};
    const std::filesystem::path dir_ = folder_.path();
};

const nlohmann::json kConsented = {{"result_gdpr", 1}, {"result_gdpr_sdk", 1}};

nlohmann::json Prefs(nlohmann::json extra) {
    nlohmann::json prefs = kConsented;
    prefs.update(extra);
    return prefs;
}

constexpr Rgb kStarGold{255, 199, 61};
constexpr double kArtTolerance = 45.0;

TEST_F(InterfaceShots, TheRatingPromptShowsFiveStarsThatFillAsAShape) {
    const WindowSize window{540, 960};
    const nlohmann::json prefs = Prefs({{"CurrentLevel", 6}});
    LaidOutMain layout(window, prefs, 1.5f);
    const PixelRect row = layout.Rect("Canvas/MainPanel/RateUsPanel/Stars");
    const std::string rate = "Canvas/MainPanel/RateUsPanel/RateButton";
    const PixelRect button = layout.Rect(rate);
    const Rgb buttonColour = ToRgb(layout.Object(rate).GetComponent<engine::Image>()->color);
    const std::vector<PngProbe> shots = Play(window, prefs, {{"rating.png", 1.5}});
    const PngProbe& shot = shots[0];

    // Its button is rounded: filled in the middle, the panel's colour in its very corners.
    EXPECT_GT(shot.ShareNear({button.x + button.width / 4, button.y + 4, button.width / 2, 4}, buttonColour, 12.0),
              0.9);
    for (const PixelRect corner :
         {PixelRect{button.x, button.y, 3, 3}, PixelRect{button.x + button.width - 3, button.y, 3, 3},
          PixelRect{button.x, button.y + button.height - 3, 3, 3},
          PixelRect{button.x + button.width - 3, button.y + button.height - 3, 3, 3}})
        EXPECT_LT(shot.ShareNear(corner, buttonColour, 40.0), 0.2)
            << "a square corner at " << corner.x << "," << corner.y;

    const int cell = row.width / 5;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("star " + std::to_string(i + 1));
        const int left = row.x + i * cell;
        // Just right of and below the star's centre, clear of its shine.
        const PixelRect middle{left + cell / 2 + 1, row.y + row.height / 2 + 2, cell / 8, row.height / 8};
        EXPECT_GT(shot.ShareNear(middle, kStarGold, kArtTolerance), 0.8) << "the filled star's middle is gold";
        // A star, not a bar: its cell's upper corners and the gap below its side arms stay clear.
        const PixelRect upperLeft{left + 1, row.y + 1, cell / 6, row.height / 6};
        const PixelRect upperRight{left + cell - cell / 6 - 1, row.y + 1, cell / 6, row.height / 6};
        const PixelRect belowArms{left + cell / 2 - cell / 16, row.y + row.height - row.height / 12 - 1, cell / 8,
                                  row.height / 12};
        EXPECT_LT(shot.ShareNear(upperLeft, kStarGold, kArtTolerance), 0.1);
        EXPECT_LT(shot.ShareNear(upperRight, kStarGold, kArtTolerance), 0.1);
        EXPECT_LT(shot.ShareNear(belowArms, kStarGold, kArtTolerance), 0.1);
    }
}

TEST_F(InterfaceShots, TheStoreShowsAPictureOfEachItemAndMarksTheOneWorn) {
    const WindowSize window{540, 960};
    const nlohmann::json prefs = Prefs({{"CurrentMoney", 50}});
    LaidOutMain layout(window, prefs, 0.5f);
    const PixelRect storeButton = layout.Rect("Canvas/MainPanel/StoreButton");
    layout.Object("StorePanel").GetComponent<game::StoreManager>()->OnPressOpenPanel();
    layout.Run(2.0f);
    const std::vector<PngProbe> shots = Play(window, prefs, {{"store.png", 3.5}}, {{Centre(storeButton), 1.0}});
    const PngProbe& shot = shots[0];

    for (const std::string department : {"Skins", "Heat", "Skates"}) {
        SCOPED_TRACE(department);
        std::vector<Rgb> means;
        for (int i = 0; i < 5; ++i) {
            const std::string item =
                "StorePanel/" + department + "Department/Container/" + department + std::to_string(i);
            const PixelRect picture = layout.Rect(item + "/Picture");
            const Rgb mean = shot.Mean(picture);
            EXPECT_LT(shot.ShareNear(picture, mean, 20.0), 0.7) << "item " << i << " is a flat square";
            means.push_back(mean);
            const bool worn = i == 0;  // a new player wears the first of each kind
            EXPECT_EQ(layout.Object(item + "/Equipped").activeSelf(), worn) << "item " << i;
            if (worn) {
                EXPECT_GT(shot.ShareNear(layout.Rect(item + "/Equipped"), {61, 191, 110}, kArtTolerance), 0.3)
                    << "no mark on the item worn";
            }
        }
        if (department == "Skates") continue;  // boards share the deck print; they differ in shape and trim
        for (size_t a = 0; a < means.size(); ++a)
            for (size_t b = a + 1; b < means.size(); ++b)
                EXPECT_GT(desktop_test::Distance(means[a], means[b]), 4.0)
                    << "items " << a << " and " << b << " look alike";
    }
}

TEST_F(InterfaceShots, TheShopsBackButtonStandsClearOfTheSettingsGear) {
    const WindowSize window{540, 960};
    LaidOutMain layout(window, kConsented, 0.5f);
    const PixelRect shopButton = layout.Rect("Canvas/MainPanel/ShopButton");
    const PixelRect back = layout.Rect("Shop/ShopCanvas/ShopPanel/BackButton");
    const PixelRect gear = layout.Rect("Canvas/MainPanel/SettingsButton");
    ASSERT_FALSE(Overlap(back, gear));
    const std::vector<PngProbe> shots = Play(window, kConsented, {{"shop.png", 2.5}}, {{Centre(shopButton), 1.0}});
    const PngProbe& shot = shots[0];
    const Rgb backColour =
        ToRgb(layout.Object("Shop/ShopCanvas/ShopPanel/BackButton").GetComponent<engine::Image>()->color);
    EXPECT_GT(shot.ShareNear(back, backColour, 12.0), 0.6) << "the shop is not open with its BACK button";
    EXPECT_LT(shot.ShareNear(gear, backColour, 40.0), 0.02) << "BACK shows over the gear";
    EXPECT_GT(shot.Share(gear, [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 0.15) << "no white gear";
}

TEST_F(InterfaceShots, TheFirstFrameAfterALoadShowsTheStoredProgressAsTheSettledOneDoes) {
    const WindowSize window{540, 960};
    const nlohmann::json prefs = Prefs({{"CurrentLevel", 4}, {"CurrentMoney", 4321}});
    LaidOutMain layout(window, prefs, 1.0f);
    // The first picture the game draws at all comes after the main scene's load (the start-up
    // scene loads it at the end of the first frame).
    const std::vector<PngProbe> shots = Play(window, prefs, {{"first.png", 0.0}, {"settled.png", 1.0}});
    const PngProbe &first = shots[0], &settled = shots[1];
    const Rgb ink = ToRgb(layout.Object("Canvas/MainPanel/LevelText").GetComponent<engine::Text>()->color);
    // The first frame's world is shaded a few levels apart from the settled one and lacks his shadow
    // still; a frame showing something else changes whole strokes and panels by far more than that.
    constexpr double kRelit = 24.0;
    for (const std::string path : {"Canvas/MainPanel/LevelText", "Canvas/MainPanel/CoinBar/MoneyText",
                                   "Canvas/MainPanel/SettingsButton", "Canvas/MainPanel/TapToPlay"}) {
        SCOPED_TRACE(path);
        const PixelRect region = layout.Rect(path);
        EXPECT_LT(ShareChanged(first, settled, region, kRelit), 0.01) << "the first frame shows something else there";
    }
    EXPECT_GT(first.ShareNear(layout.Rect("Canvas/MainPanel/LevelText"), ink, 30.0), 0.06) << "no level label";
    // Below the settings gear, where the unset panel would hang open.
    const PixelRect gear = layout.Rect("Canvas/MainPanel/SettingsButton");
    const PixelRect belowGear{gear.x, gear.y + gear.height + 10, gear.width, gear.height * 3};
    EXPECT_LT(ShareChanged(first, settled, belowGear, kRelit), 0.01);
    // The world is there: the skater and the road around him (his idle pose and shadow change).
    EXPECT_LT(ShareChanged(first, settled, layout.Skater(), kRelit), 0.25);
}

TEST_F(InterfaceShots, ASidewaysWindowKeepsTheMenuInAPortraitColumnClearOfTheSkater) {
    const WindowSize window{960, 540};
    const nlohmann::json prefs = Prefs({{"CurrentLevel", 2}});
    LaidOutMain layout(window, prefs, 1.0f);
    const PixelRect label = layout.Rect("Canvas/MainPanel/LevelText");
    const PixelRect tap = layout.Rect("Canvas/MainPanel/TapToPlay");
    const PixelRect skater = layout.Skater();
    EXPECT_FALSE(Overlap(label, skater)) << "the level label covers the skater";
    const PixelRect shop = layout.Rect("Canvas/MainPanel/ShopButton"),
                    store = layout.Rect("Canvas/MainPanel/StoreButton");
    EXPECT_FALSE(Overlap(shop, store));
    for (const PixelRect& r : {label, tap, shop, store}) {
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.height, window.height);
    }

    const std::vector<PngProbe> shots = Play(window, prefs, {{"sideways.png", 1.5}});
    const PngProbe& shot = shots[0];
    ASSERT_EQ(shot.width(), window.width);
    const Rgb ink = ToRgb(layout.Object("Canvas/MainPanel/LevelText").GetComponent<engine::Text>()->color);
    EXPECT_GT(shot.ShareNear(label, ink, 30.0), 0.06) << "no level label";
    EXPECT_GT(shot.ShareNear(tap, ink, 30.0), 0.03) << "no TAP TO PLAY";
}

// Every label the main scene can show, at every window it is played in, is at least this tall.
constexpr int kSmallestTextPixels = 12;

TEST(InterfaceLayout, EveryLabelIsLegibleAndBackClearsTheGearAtEveryWindow) {
    for (const WindowSize window :
         {WindowSize{360, 640}, WindowSize{540, 960}, WindowSize{1080, 1920}, WindowSize{960, 540}}) {
        SCOPED_TRACE(window.text());
        LaidOutMain layout(window, Prefs({{"CurrentLevel", 6}}), 1.0f);
        layout.Object("StorePanel").GetComponent<game::StoreManager>()->OnPressOpenPanel();
        layout.Run(1.0f);
        EXPECT_FALSE(Overlap(layout.Rect("Shop/ShopCanvas/ShopPanel/BackButton"),
                             layout.Rect("Canvas/MainPanel/SettingsButton")));
        for (const engine::Text* text : layout.engine().FindObjectsOfType<engine::Text>(true)) {
            const auto* rect = text->GetComponent<engine::RectTransform>();
            if (!rect || text->text.empty()) continue;
            const engine::Rect own = rect->rect(window.vector());
            if (own.width <= 0.0f) continue;
            // A carousel's side items are drawn at three quarters: the scale counts.
            const float pixels =
                static_cast<float>(text->fontSize) * rect->ScreenRect(window.vector()).width / own.width;
            EXPECT_GE(pixels, kSmallestTextPixels - 0.5f)
                << "\"" << text->text << "\" on " << text->gameObject().name();
        }
    }
}

}  // namespace
