// Plays the desktop game in a private X server as a new player would, with the mouse as the one
// finger: the consent screen, the menu, a ride and the crash into Level1's moving cube; then reads
// the screenshots the game took along the way and checks what each one shows.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/resources.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/runner/player_controller.h"
#include "tests/desktop/game_process.h"
#include "tests/desktop/png_probe.h"
#include "tests/desktop/xvfb_display.h"
#include "tests/support/temp_folder.h"

namespace {

using desktop_test::Child;
using desktop_test::Clock;
using desktop_test::Environment;
using desktop_test::GameProcess;
using desktop_test::LineReader;
using desktop_test::PixelRect;
using desktop_test::PngProbe;
using desktop_test::Rgb;
using desktop_test::WindowPoint;
using desktop_test::Xdotool;
using desktop_test::XvfbDisplay;
using Seconds = std::chrono::duration<double>;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
const std::filesystem::path kContent = GK_SOURCE_DIR "/content";

// The plan, in game seconds. The game clock follows the real frame time from the first frame;
// the consent screen's picture tells the test where that clock stands, and every input after it
// is timed from there.
constexpr double kConsentShotAt = 0.8;
constexpr double kYesAt = 1.0;
constexpr double kCloseAt = 1.5;  // the main scene loads at the end of this frame
// Everything below counts from the main scene's load. Level1's cube crosses the road on a 3 s
// cycle that starts with the load: a hold beginning 1.8 to 2.6 s after it rides into the cube,
// and the game-over panel opens 5.2 to 5.85 s after it (swept with gravelkid-headless at
// 1/30, 1/60 and 1/90 s frames). The hold starts in the middle of that window.
constexpr double kMenuShotAfterLoad = 0.6;
constexpr double kStartTapAfterLoad = 1.0;  // the menu goes away 0.4 s after it
constexpr double kHoldAfterLoad = 2.2;
constexpr double kRideShotAfterLoad = 3.4;      // at least 0.8 s riding, at least 0.8 s before the crash
constexpr double kGameOverShotAfterLoad = 6.6;  // the panel is up by 5.85 s; its offer lasts 5 s
// The load may land this far from kCloseAt (a slow click, a busy machine) with every picture
// still falling in its scene.
constexpr double kLoadSlack = 0.35;

constexpr auto kWindowTimeout = std::chrono::seconds(15);
constexpr auto kExitTimeout = std::chrono::seconds(20);

[[nodiscard]] PixelRect ToPixels(const engine::Rect& screen) {
    const int x0 = static_cast<int>(std::lround(screen.xMin())), x1 = static_cast<int>(std::lround(screen.xMax()));
    const int top = static_cast<int>(std::lround(kHeight - screen.yMax()));
    const int bottom = static_cast<int>(std::lround(kHeight - screen.yMin()));
    return {x0, top, x1 - x0, bottom - top};
}

[[nodiscard]] WindowPoint Centre(const PixelRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

[[nodiscard]] Rgb ToRgb(const engine::Color& c) { return {c.r * 255.0, c.g * 255.0, c.b * 255.0}; }

// Where the content puts what the test clicks and looks at, for a window of kWidth x kHeight,
// laid out by the engine itself from the scenes.
struct Layout {
    std::string windowTitle;
    // Consent scene.
    PixelRect question, yes, close;
    Rgb questionColour, yesColour;
    // Main scene.
    PixelRect playArea, levelLabel, coinBalance;
    PixelRect gameOverTitle, continueBackdropStrip, watchButton;
    PixelRect worldAhead;  // right of the road, far ahead of the skater, where the cube never comes
    // On the road where the sun throws the waiting skater's shadow, and as far on his other side.
    PixelRect shadowSpot, besideShadow;
    Rgb sky, road, text, continueBackdrop, watchColour;
    engine::Color gameOverDim;
};

class ContentScene {
public:
    explicit ContentScene(const std::string& scene) : engine_(Config()) {
        engine::LogCapture log;
        if (!engine_.LoadSceneNow(scene)) {
            std::string lines;
            for (const auto& t : log.Texts()) lines += "\n" + t;
            throw std::runtime_error("cannot load scene " + scene + ":" + lines);
        }
        engine_.eventSystem().SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        engine_.Tick(1.0f / 60.0f);  // the start steps set texts and panels as the first frame shows them
    }

    [[nodiscard]] engine::Engine& engine() { return engine_; }

    [[nodiscard]] engine::GameObject& Object(const std::string& path) const {
        engine::GameObject* object = engine_.FindByPath(path);
        if (!object) throw std::runtime_error("no object " + path + " in " + engine_.activeSceneName());
        return *object;
    }
    template <class T>
    [[nodiscard]] T& Get(const std::string& path) const {
        T* component = Object(path).GetComponent<T>();
        if (!component) throw std::runtime_error(path + " has no such component");
        return *component;
    }
    [[nodiscard]] PixelRect Rect(const std::string& path) const {
        return ToPixels(Get<engine::RectTransform>(path).ScreenRect());
    }
    // The one label that shows `text` (active or not).
    [[nodiscard]] engine::Text& TextShowing(const std::string& text) const {
        std::vector<engine::Text*> found;
        for (engine::Text* t : engine_.FindObjectsOfType<engine::Text>(true))
            if (t->text == text) found.push_back(t);
        if (found.size() != 1)
            throw std::runtime_error(std::to_string(found.size()) + " labels show \"" + text + "\" in " +
                                     engine_.activeSceneName());
        return *found.front();
    }

private:
    static engine::EngineConfig Config() {
        std::string error;
        auto settings = engine::Settings::Load(kContent / "settings.json", {}, &error);
        if (!settings) throw std::runtime_error(error);
        engine::EngineConfig config;
        config.contentDir = kContent;
        config.settings = std::move(*settings);
        return config;
    }

    engine::Engine engine_;
};

// The skater waits at the start; the sun throws the shadow of his middle onto the road beside his
// feet. Both spots as the main camera shows them.
void ShadowSpots(ContentScene& main, Layout& layout) {
    for (int frame = 0; frame < 5 && !game::PlayerController::instance; ++frame) main.engine().Tick(1.0f / 60.0f);
    if (!game::PlayerController::instance) throw std::runtime_error("the main scene places no skater");
    const engine::Vector3 feet = game::PlayerController::instance->transform().position();
    const engine::Vector3 sun = main.Get<engine::Light>("Sun").direction();
    constexpr float kMiddle = 0.9f;
    const engine::Vector3 shadow = feet + sun * (kMiddle / -sun.y) + engine::Vector3{0.0f, kMiddle, 0.0f};
    const engine::Vector3 beside = feet * 2.0f - shadow;
    const auto& camera = main.Get<engine::Camera>("Main Camera");
    const auto spot = [&](engine::Vector3 world) {
        const engine::Vector3 screen =
            camera.WorldToScreenPoint(world, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
        constexpr int kHalfWidth = 15, kHalfHeight = 8;
        return PixelRect{static_cast<int>(std::lround(screen.x)) - kHalfWidth,
                         static_cast<int>(std::lround(kHeight - screen.y)) - kHalfHeight, 2 * kHalfWidth,
                         2 * kHalfHeight};
    };
    layout.shadowSpot = spot(shadow);
    layout.besideShadow = spot(beside);
}

[[nodiscard]] double Luminance(Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// The share of pixels further than `by` from the rectangle's mean colour: how much it varies.
[[nodiscard]] double Varied(const PngProbe& shot, PixelRect rect, double by) {
    const Rgb mean = shot.Mean(rect);
    return shot.Share(rect, [&](Rgb c) { return desktop_test::Distance(c, mean) > by; });
}

Layout ReadLayout() {
    Layout layout;
    {
        ContentScene consent("GDPR");
        layout.windowTitle = consent.engine().settings().GetString("applicationTitle", "gravelkid");
        layout.question = consent.Rect("Canvas/Question/Text");
        layout.questionColour = ToRgb(consent.Get<engine::Text>("Canvas/Question/Text").color);
        layout.yes = consent.Rect("Canvas/Question/Yes");
        layout.yesColour = ToRgb(consent.Get<engine::Image>("Canvas/Question/Yes").color);
        layout.close = consent.Rect("Canvas/Thanks/Close");
    }
    ContentScene main("Main");
    layout.playArea = main.Rect("Canvas/TouchArea");
    // The finger must land on the play area itself, not on a button or label above it.
    const WindowPoint tap = Centre(layout.playArea);
    const engine::GameObject* target =
        main.engine().eventSystem().PressTargetAt({static_cast<float>(tap.x), static_cast<float>(kHeight - tap.y)});
    if (target != &main.Object("Canvas/TouchArea"))
        throw std::runtime_error("the middle of the window is not on Canvas/TouchArea but on " +
                                 (target ? target->name() : std::string("nothing")));

    engine::Text& label = main.TextShowing("LEVEL 1");
    layout.levelLabel = ToPixels(label.gameObject().GetComponent<engine::RectTransform>()->ScreenRect());
    layout.text = ToRgb(label.color);
    const auto& balance = main.Get<engine::Text>("Canvas/MainPanel/CoinBar/MoneyText");
    if (balance.text != "0") throw std::runtime_error("a new player's balance shows \"" + balance.text + "\"");
    layout.coinBalance = main.Rect("Canvas/MainPanel/CoinBar/MoneyText");

    layout.sky = ToRgb(main.Get<engine::Camera>("Main Camera").backgroundColor);
    auto road = main.engine().resources().LoadMaterial("Materials/WayAround");
    if (!road) throw std::runtime_error("no material Materials/WayAround");
    layout.road = ToRgb(road->color);

    layout.gameOverTitle = main.Rect("Canvas/GameOverPanel/Title");
    layout.gameOverDim = main.Get<engine::Image>("Canvas/GameOverPanel").color;
    const std::string offer = "Canvas/GameOverPanel/ContinuePanel";
    layout.continueBackdrop = ToRgb(main.Get<engine::Image>(offer).color);
    // The backdrop shows bare between the caption and the count-down bar.
    const PixelRect panel = main.Rect(offer);
    const PixelRect caption = main.Rect(offer + "/Caption"), timer = main.Rect(offer + "/Timer");
    const int belowCaption = caption.y + caption.height;
    layout.continueBackdropStrip = {panel.x, belowCaption, panel.width, timer.y - belowCaption};
    layout.watchButton = main.Rect(offer + "/WatchButton");
    // Between the title and the offer, where nothing of the panel but its dimming covers the world.
    const int belowTitle = layout.gameOverTitle.y + layout.gameOverTitle.height;
    layout.worldAhead = {kWidth * 85 / 100, belowTitle, kWidth * 12 / 100, panel.y - belowTitle};
    if (layout.worldAhead.height < 10) throw std::runtime_error("no room between the game-over title and the offer");
    ShadowSpots(main, layout);
    layout.watchColour = ToRgb(main.Get<engine::Image>(offer + "/WatchButton").color);
    return layout;
}

// Regions of the world around the skater. The camera follows him, so he stays in the middle of
// the window, his feet about halfway down; the road runs on below him with its centre line under
// him. These two blocks lie on the road left and right of that line, clear of his trail.
[[nodiscard]] PixelRect RoadLeftOfSkater() {
    return {kWidth * 33 / 100, kHeight * 62 / 100, kWidth * 9 / 100, kHeight * 18 / 100};
}
[[nodiscard]] PixelRect RoadRightOfSkater() {
    return {kWidth * 66 / 100, kHeight * 62 / 100, kWidth * 9 / 100, kHeight * 18 / 100};
}

// How close a rendered pixel must be to its content colour: lighting shades the road by a few
// units, text edges are smoothed.
constexpr double kShadeTolerance = 30.0;
constexpr double kFlatTolerance = 12.0;  // interface fills are drawn as they are

// Where the game clock stands: a game time and the moment the test saw it.
struct GameClock {
    double gameTime = 0.0;
    Clock::time_point seen;
    [[nodiscard]] Clock::time_point When(double t) const {
        return seen + std::chrono::duration_cast<Clock::duration>(Seconds(t - gameTime));
    }
    [[nodiscard]] double Now() const { return gameTime + Seconds(Clock::now() - seen).count(); }
    [[nodiscard]] double At(Clock::time_point moment) const { return gameTime + Seconds(moment - seen).count(); }
};

struct Shots {
    std::filesystem::path consent, menu, ride, gameOver;
};

class DesktopPlay : public ::testing::Test {
protected:
    void TearDown() override {
        if (!HasFailure()) return;
        folder_.Keep();
        std::printf("The game's files (screenshots, output) stay in %s\n", dir_.c_str());
    }

    support::TempFolder folder_{"desktop"};
    const std::filesystem::path dir_ = folder_.path();
    const Shots shots_{dir_ / "consent.png", dir_ / "menu.png", dir_ / "ride.png", dir_ / "gameover.png"};
};

void ExpectConsentScreen(const PngProbe& shot, const Layout& layout) {
    SCOPED_TRACE("consent screen");
    EXPECT_GT(shot.ShareNear(layout.question, layout.questionColour, kShadeTolerance), 0.03) << "no consent question";
    EXPECT_GT(shot.ShareNear(layout.yes, layout.yesColour, kFlatTolerance), 0.6)
        << "the YES button is not where the content puts it";
}

// Beside the road, left of it, at the skater's height on the screen.
[[nodiscard]] PixelRect GroundLeftOfTheRoad() { return {0, kHeight * 40 / 100, kWidth * 15 / 100, kHeight * 25 / 100}; }

void ExpectMenu(const PngProbe& menu, const Layout& layout) {
    SCOPED_TRACE("menu");
    EXPECT_GT(menu.ShareNear(layout.levelLabel, layout.text, kShadeTolerance), 0.06) << "no \"LEVEL 1\" label";
    EXPECT_GT(menu.ShareNear(layout.coinBalance, layout.text, kShadeTolerance), 0.02) << "no coin balance";
    // He waits at the road's start: below him lies the ground, no empty sky and no road.
    for (const PixelRect& below : {RoadLeftOfSkater(), RoadRightOfSkater()}) {
        EXPECT_LT(menu.ShareNear(below, layout.sky, kFlatTolerance), 0.05) << "the road's start floats in the sky";
        EXPECT_LT(menu.ShareNear(below, layout.road, kFlatTolerance), 0.2) << "the road runs on behind the start";
        EXPECT_GT(Varied(menu, below, 6.0), 0.1) << "the ground below the start is one flat colour";
    }
    // His shadow lies on the road beside him: a good part of that spot is darker than the road on
    // his other side, where nothing is.
    const double road = Luminance(menu.Mean(layout.besideShadow));
    const auto dark = [&](Rgb c) { return Luminance(c) < 0.8 * road; };
    EXPECT_GT(menu.Share(layout.shadowSpot, dark), 0.15)
        << "no shadow where the sun throws the skater's, at " << layout.shadowSpot.x << "," << layout.shadowSpot.y;
    EXPECT_LT(menu.Share(layout.besideShadow, dark), 0.05)
        << "the road is dark on the skater's sunny side, at " << layout.besideShadow.x << "," << layout.besideShadow.y;
}

void ExpectRide(const PngProbe& ride, const PngProbe& menu, const Layout& layout) {
    SCOPED_TRACE("riding");
    EXPECT_GT(ride.ShareNear(RoadLeftOfSkater(), layout.road, kShadeTolerance), 0.7)
        << "the road does not run under the skater: the camera did not follow him or the world is not drawn";
    EXPECT_GT(ride.ShareNear(RoadRightOfSkater(), layout.road, kShadeTolerance), 0.7);
    // The world shows white here and there (the kerbs' stripes): the labels are gone when far less
    // of their places shows their colour than on the menu.
    EXPECT_LT(ride.ShareNear(layout.levelLabel, layout.text, kShadeTolerance),
              0.5 * menu.ShareNear(layout.levelLabel, layout.text, kShadeTolerance))
        << "the menu is still up";
    EXPECT_LT(ride.ShareNear(layout.coinBalance, layout.text, kShadeTolerance),
              0.5 * menu.ShareNear(layout.coinBalance, layout.text, kShadeTolerance))
        << "the menu is still up";
    // Beside the road: ground and scenery, not the empty sky, and not one flat colour.
    EXPECT_LT(ride.ShareNear(GroundLeftOfTheRoad(), layout.sky, kFlatTolerance), 0.05) << "no ground beside the road";
    EXPECT_GT(Varied(ride, GroundLeftOfTheRoad(), 6.0), 0.1) << "the ground beside the road is one flat colour";
}

void ExpectGameOver(const PngProbe& over, const PngProbe& ride, const Layout& layout) {
    SCOPED_TRACE("game over");
    EXPECT_GT(over.MeanDifference(ride, layout.gameOverTitle), 25.0) << "the title region looks as it did when riding";
    EXPECT_GT(over.ShareNear(layout.gameOverTitle, layout.text, kShadeTolerance), 0.06) << "no \"GAME OVER\" title";
    // The panel dims the world behind it: the ground there shows at the panel's share of black.
    // (The camera has moved on since the ride's picture, but it is the same grass.)
    const double kept = 1.0 - layout.gameOverDim.a;
    const double ratio = Luminance(over.Mean(layout.worldAhead)) / Luminance(ride.Mean(layout.worldAhead));
    EXPECT_NEAR(ratio, kept, 0.15) << "the world behind the panel is not dimmed by it";
    // A rewarded video has loaded by then (2 s after the load), so the continue offer is up.
    EXPECT_GT(over.ShareNear(layout.continueBackdropStrip, layout.continueBackdrop, kFlatTolerance), 0.8)
        << "no continue offer";
    EXPECT_GT(over.ShareNear(layout.watchButton, layout.watchColour, kFlatTolerance), 0.6) << "no WATCH VIDEO button";
}

[[nodiscard]] PngProbe LoadShot(const std::filesystem::path& file) {
    std::string error;
    auto probe = PngProbe::Load(file, error);
    if (!probe) throw std::runtime_error(error);
    if (probe->width() != kWidth || probe->height() != kHeight)
        throw std::runtime_error(file.string() + " is " + std::to_string(probe->width()) + "x" +
                                 std::to_string(probe->height()));
    return *probe;
}

TEST_F(DesktopPlay, NewPlayerConsentsRidesAndCrashesIntoTheCube) {
    const Layout layout = ReadLayout();
    XvfbDisplay display;

    Environment env;
    env.Set("DISPLAY", display.name());
    env.Set("SDL_AUDIODRIVER", "dummy");
    env.Set("XDG_CONFIG_HOME", (dir_ / "config").string());
    env.Set("XDG_DATA_HOME", (dir_ / "data").string());

    const char* binDir = std::getenv("GK_BIN_DIR");
    ASSERT_NE(binDir, nullptr) << "GK_BIN_DIR names the folder of the built programs";
    const double loadPlan = kCloseAt;
    const auto at = [](double t) { return std::to_string(t); };
    const std::filesystem::path prefs = dir_ / "prefs.json";
    std::vector<std::string> argv = {(std::filesystem::path(binDir) / "gravelkid").string(),
                                     "--content",
                                     kContent.string(),
                                     "--prefs",
                                     prefs.string(),
                                     "--window",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "--screenshot",
                                     shots_.consent.string(),
                                     "--at",
                                     at(kConsentShotAt),
                                     "--screenshot",
                                     shots_.menu.string(),
                                     "--at",
                                     at(loadPlan + kMenuShotAfterLoad),
                                     "--screenshot",
                                     shots_.ride.string(),
                                     "--at",
                                     at(loadPlan + kRideShotAfterLoad),
                                     "--screenshot",
                                     shots_.gameOver.string(),
                                     "--at",
                                     at(loadPlan + kGameOverShotAfterLoad)};
    const auto started = Clock::now();
    GameProcess game(argv, env, dir_ / "stderr.txt");
    LineReader& out = game.out;
    const auto diagnostics = [&] {
        std::ifstream err(dir_ / "stderr.txt");
        std::stringstream text;
        text << err.rdbuf();
        return "\ngame output:\n" + out.All() + "game errors:\n" + text.str();
    };

    const std::string window =
        Xdotool(env, {"search", "--sync", "--name", "^" + layout.windowTitle + "$"}, kWindowTimeout);
    const std::string id = window.substr(0, window.find('\n'));
    ASSERT_FALSE(id.empty()) << diagnostics();
    const auto click = [&](WindowPoint p, const std::string& button = "click") {
        Xdotool(env, {"mousemove", "--window", id, std::to_string(p.x), std::to_string(p.y), button, "1"});
    };

    // The consent screen's picture pins the game clock.
    auto consentLine = out.WaitFor("Screenshot " + shots_.consent.string() + " at ");
    ASSERT_TRUE(consentLine) << diagnostics();
    const std::string& text = consentLine->text;
    GameClock clock{std::stod(text.substr(text.rfind(" at ") + 4)), consentLine->at};

    std::this_thread::sleep_until(clock.When(kYesAt));
    click(Centre(layout.yes));
    std::this_thread::sleep_until(clock.When(kCloseAt));
    click(Centre(layout.close));
    auto loaded = out.WaitFor("#ADS ads are initializing...");
    ASSERT_TRUE(loaded) << "the main scene did not load after the consent" << diagnostics();
    const double load = clock.At(loaded->at);
    ASSERT_NEAR(load, loadPlan, kLoadSlack)
        << "the main scene loaded too far off the plan for the pictures" << diagnostics();

    std::this_thread::sleep_until(clock.When(load + kStartTapAfterLoad));
    click(Centre(layout.playArea));
    std::this_thread::sleep_until(clock.When(load + kHoldAfterLoad));
    click(Centre(layout.playArea), "mousedown");
    const double holdStart = clock.Now();
    ASSERT_TRUE(out.WaitFor("Screenshot " + shots_.gameOver.string())) << diagnostics();
    Xdotool(env, {"mouseup", "1"});

    const std::optional<int> code = game.child.Wait(kExitTimeout);
    ASSERT_TRUE(code) << "the game did not quit after its last screenshot" << diagnostics();
    EXPECT_EQ(*code, 0) << diagnostics();
    std::printf("main scene loaded at %.3f s (plan %.3f), hold from %.3f s after it; whole play %.1f s\n", load,
                loadPlan, holdStart - load, Seconds(Clock::now() - started).count());

    const PngProbe consent = LoadShot(shots_.consent), menu = LoadShot(shots_.menu), ride = LoadShot(shots_.ride),
                   over = LoadShot(shots_.gameOver);
    ExpectConsentScreen(consent, layout);
    ExpectMenu(menu, layout);
    ExpectRide(ride, menu, layout);
    ExpectGameOver(over, ride, layout);

    std::ifstream prefsIn(prefs);
    ASSERT_TRUE(prefsIn) << "no preference file " << prefs;
    const nlohmann::json stored = nlohmann::json::parse(prefsIn, nullptr, false);
    ASSERT_TRUE(stored.is_object()) << prefs << " is not a JSON object";
    EXPECT_EQ(stored.value("result_gdpr", -1), 1) << stored.dump();
}

// Each level's theme gives its world other colours: four returning players, each at the next
// level, see four different grounds from the menu.
TEST_F(DesktopPlay, ConsecutiveLevelsShowDifferentWorlds) {
    XvfbDisplay display;
    Environment env;
    env.Set("DISPLAY", display.name());
    env.Set("SDL_AUDIODRIVER", "dummy");
    env.Set("XDG_CONFIG_HOME", (dir_ / "config").string());
    env.Set("XDG_DATA_HOME", (dir_ / "data").string());
    const char* binDir = std::getenv("GK_BIN_DIR");
    ASSERT_NE(binDir, nullptr) << "GK_BIN_DIR names the folder of the built programs";

    constexpr int kLevels = 4;
    std::vector<std::unique_ptr<GameProcess>> games;
    std::vector<std::filesystem::path> shots;
    for (int level = 0; level < kLevels; ++level) {
        const std::filesystem::path prefs = dir_ / ("prefs" + std::to_string(level) + ".json");
        std::ofstream(prefs) << "{\"result_gdpr\": 1, \"result_gdpr_sdk\": 1, \"CurrentLevel\": " << level << "}";
        shots.push_back(dir_ / ("level" + std::to_string(level + 1) + ".png"));
        games.push_back(std::make_unique<GameProcess>(
            std::vector<std::string>{(std::filesystem::path(binDir) / "gravelkid").string(), "--content",
                                     kContent.string(), "--prefs", prefs.string(), "--window",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight), "--screenshot",
                                     shots.back().string(), "--at", "1.0"},
            env, dir_ / ("stderr" + std::to_string(level) + ".txt")));
    }
    for (auto& game : games) {
        const std::optional<int> code = game->child.Wait(kExitTimeout);
        ASSERT_TRUE(code) << "the game did not quit after its screenshot";
        EXPECT_EQ(*code, 0);
    }
    std::vector<Rgb> grounds;
    for (const auto& shot : shots) grounds.push_back(LoadShot(shot).Mean(GroundLeftOfTheRoad()));
    for (int level = 1; level < kLevels; ++level)
        EXPECT_GT(desktop_test::Distance(grounds[static_cast<std::size_t>(level - 1)],
                                         grounds[static_cast<std::size_t>(level)]),
                  30.0)
            << "Level" << level << " and Level" << level + 1 << " look alike beside the road";
}

}  // namespace
