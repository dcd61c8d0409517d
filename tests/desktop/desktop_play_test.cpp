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
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/camera.h"
#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/ui/rect_transform.h"
#include "engine/content/resources.h"
#include "engine/content/settings.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "tests/desktop/png_probe.h"
#include "tests/desktop/xvfb_display.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

using desktop_test::PixelRect;
using desktop_test::PngProbe;
using desktop_test::Rgb;
using desktop_test::XvfbDisplay;
using Clock = std::chrono::steady_clock;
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
constexpr double kRideShotAfterLoad = 3.4;       // at least 0.8 s riding, at least 0.8 s before the crash
constexpr double kGameOverShotAfterLoad = 6.6;   // the panel is up by 5.85 s; its offer lasts 5 s
// The load may land this far from kCloseAt (a slow click, a busy machine) with every picture
// still falling in its scene.
constexpr double kLoadSlack = 0.35;

constexpr auto kWindowTimeout = std::chrono::seconds(15);
constexpr auto kLineTimeout = std::chrono::seconds(10);
constexpr auto kExitTimeout = std::chrono::seconds(20);

[[nodiscard]] std::string Joined(const std::vector<std::string>& argv) {
    std::string out;
    for (const auto& a : argv) out += (out.empty() ? "" : " ") + a;
    return out;
}

// The environment of this process with some variables replaced.
class Environment {
public:
    Environment() {
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const size_t eq = entry.find('=');
            if (eq != std::string::npos) values_[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    void Set(const std::string& name, const std::string& value) { values_[name] = value; }
    [[nodiscard]] std::vector<std::string> Entries() const {
        std::vector<std::string> out;
        for (const auto& [name, value] : values_) out.push_back(name + "=" + value);
        return out;
    }

private:
    std::map<std::string, std::string> values_;
};

// A child program started without a shell; its standard output can come back through a pipe.
class Child {
public:
    Child(const std::vector<std::string>& argv, const Environment& env, bool pipeStdout,
          const std::filesystem::path& stderrFile = "/dev/null") {
        int fds[2] = {-1, -1};
        if (pipeStdout && pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (pipeStdout) {
            posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);

        std::vector<std::string> args = argv, envEntries = env.Entries();
        std::vector<char*> cargv, cenv;
        for (auto& a : args) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        for (auto& e : envEntries) cenv.push_back(e.data());
        cenv.push_back(nullptr);

        const int error = posix_spawnp(&pid_, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
        posix_spawn_file_actions_destroy(&actions);
        if (pipeStdout) close(fds[1]);
        if (error != 0) {
            if (pipeStdout) close(fds[0]);
            pid_ = -1;
            throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
        }
        stdout_ = fds[0];
    }
    ~Child() {
        Kill();
        if (stdout_ >= 0) close(stdout_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] int stdoutFd() const { return stdout_; }

    // The exit code (128 + signal for a killed child); nullopt if it still runs at the deadline.
    [[nodiscard]] std::optional<int> Wait(Clock::duration timeout) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            int status = 0;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

// Lines a child writes, each with the moment it arrived.
class LineReader {
public:
    struct Line {
        std::string text;
        Clock::time_point at;
    };

    explicit LineReader(int fd) : thread_([this, fd] { Read(fd); }) {}
    ~LineReader() { thread_.join(); }  // the child's end closes when it exits or is killed
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The first line that contains `text`; nullopt if none came in time or the output ended.
    [[nodiscard]] std::optional<Line> WaitFor(const std::string& text) {
        std::unique_lock lock(mutex_);
        std::optional<Line> found;
        cv_.wait_for(lock, kLineTimeout, [&] {
            for (const Line& line : lines_)
                if (line.text.find(text) != std::string::npos) {
                    found = line;
                    return true;
                }
            return closed_;
        });
        return found;
    }
    [[nodiscard]] std::string All() {
        std::lock_guard lock(mutex_);
        std::string out;
        for (const auto& line : lines_) out += line.text + "\n";
        return out;
    }

private:
    void Read(int fd) {
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            const auto now = Clock::now();
            pending.append(buffer, static_cast<size_t>(got));
            std::lock_guard lock(mutex_);
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
                lines_.push_back({pending.substr(0, nl), now});
            cv_.notify_all();
        }
        std::lock_guard lock(mutex_);
        if (!pending.empty()) lines_.push_back({pending, Clock::now()});
        closed_ = true;
        cv_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Line> lines_;
    bool closed_ = false;
    std::thread thread_;
};

// The game with its output read as it comes; killed if the test ends before it does.
struct GameProcess {
    GameProcess(const std::vector<std::string>& argv, const Environment& env, const std::filesystem::path& stderrFile)
        : child(argv, env, true, stderrFile), out(child.stdoutFd()) {}
    ~GameProcess() { child.Kill(); }  // before `out` waits for the end of the output
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    Child child;
    LineReader out;
};

// Runs xdotool on the display and returns its output; throws when it fails or hangs.
std::string Xdotool(const Environment& env, const std::vector<std::string>& args,
                    Clock::duration timeout = std::chrono::seconds(5)) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    Child child(argv, env, true);
    std::string out;
    std::thread reader([&] {
        char buffer[256];
        for (ssize_t got; (got = read(child.stdoutFd(), buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<size_t>(got));
    });
    const std::optional<int> code = child.Wait(timeout);
    if (!code) child.Kill();
    const bool ok = code && *code == 0;
    reader.join();
    if (!ok) throw std::runtime_error(Joined(argv) + (code ? " failed with " + std::to_string(*code) : " hung"));
    return out;
}

// A point of the window, from its top-left corner.
struct WindowPoint {
    int x = 0, y = 0;
};

[[nodiscard]] PixelRect ToPixels(const engine::Rect& screen) {
    const int x0 = static_cast<int>(std::lround(screen.xMin())), x1 = static_cast<int>(std::lround(screen.xMax()));
    const int top = static_cast<int>(std::lround(kHeight - screen.yMax()));
    const int bottom = static_cast<int>(std::lround(kHeight - screen.yMin()));
    return {x0, top, x1 - x0, bottom - top};
}

[[nodiscard]] WindowPoint Centre(const PixelRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

[[nodiscard]] Rgb ToRgb(const engine::Color& c) { return {c.r * 255.0, c.g * 255.0, c.b * 255.0}; }

// `under` seen through a layer of `overlay`, whose alpha is its opacity.
[[nodiscard]] Rgb Blend(Rgb under, const engine::Color& overlay) {
    const Rgb top = ToRgb(overlay);
    const double a = overlay.a;
    return {under.r * (1 - a) + top.r * a, under.g * (1 - a) + top.g * a, under.b * (1 - a) + top.b * a};
}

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
    PixelRect skyAhead;  // right of the road, far ahead of the skater, where the cube never comes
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
    const engine::GameObject* target = main.engine().eventSystem().PressTargetAt(
        {static_cast<float>(tap.x), static_cast<float>(kHeight - tap.y)});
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
    layout.skyAhead = {kWidth * 85 / 100, belowTitle, kWidth * 12 / 100, panel.y - belowTitle};
    if (layout.skyAhead.height < 10) throw std::runtime_error("no room between the game-over title and the offer");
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

void ExpectMenu(const PngProbe& menu, const Layout& layout) {
    SCOPED_TRACE("menu");
    EXPECT_GT(menu.ShareNear(layout.levelLabel, layout.text, kShadeTolerance), 0.06) << "no \"LEVEL 1\" label";
    EXPECT_GT(menu.ShareNear(layout.coinBalance, layout.text, kShadeTolerance), 0.02) << "no coin balance";
    // He waits at the road's start: below him there is only sky yet.
    EXPECT_GT(menu.ShareNear(RoadLeftOfSkater(), layout.sky, kFlatTolerance), 0.8);
    EXPECT_GT(menu.ShareNear(RoadRightOfSkater(), layout.sky, kFlatTolerance), 0.8);
}

void ExpectRide(const PngProbe& ride, const Layout& layout) {
    SCOPED_TRACE("riding");
    EXPECT_GT(ride.ShareNear(RoadLeftOfSkater(), layout.road, kShadeTolerance), 0.7)
        << "the road does not run under the skater: the camera did not follow him or the world is not drawn";
    EXPECT_GT(ride.ShareNear(RoadRightOfSkater(), layout.road, kShadeTolerance), 0.7);
    EXPECT_LT(ride.ShareNear(layout.levelLabel, layout.text, kShadeTolerance), 0.005) << "the menu is still up";
    EXPECT_LT(ride.ShareNear(layout.coinBalance, layout.text, kShadeTolerance), 0.005) << "the menu is still up";
}

void ExpectGameOver(const PngProbe& over, const PngProbe& ride, const Layout& layout) {
    SCOPED_TRACE("game over");
    EXPECT_GT(over.MeanDifference(ride, layout.gameOverTitle), 25.0) << "the title region looks as it did when riding";
    EXPECT_GT(over.ShareNear(layout.gameOverTitle, layout.text, kShadeTolerance), 0.06) << "no \"GAME OVER\" title";
    // The panel dims the world behind it.
    EXPECT_GT(ride.ShareNear(layout.skyAhead, layout.sky, kFlatTolerance), 0.9);
    EXPECT_GT(over.ShareNear(layout.skyAhead, Blend(layout.sky, layout.gameOverDim), kFlatTolerance), 0.9)
        << "the world behind the panel is not dimmed by it";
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
                                     "--content", kContent.string(), "--prefs", prefs.string(),
                                     "--window", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "--screenshot", shots_.consent.string(), "--at", at(kConsentShotAt),
                                     "--screenshot", shots_.menu.string(), "--at", at(loadPlan + kMenuShotAfterLoad),
                                     "--screenshot", shots_.ride.string(), "--at", at(loadPlan + kRideShotAfterLoad),
                                     "--screenshot", shots_.gameOver.string(), "--at",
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
    ExpectRide(ride, layout);
    ExpectGameOver(over, ride, layout);

    std::ifstream prefsIn(prefs);
    ASSERT_TRUE(prefsIn) << "no preference file " << prefs;
    const nlohmann::json stored = nlohmann::json::parse(prefsIn, nullptr, false);
    ASSERT_TRUE(stored.is_object()) << prefs << " is not a JSON object";
    EXPECT_EQ(stored.value("result_gdpr", -1), 1) << stored.dump();
}

}  // namespace
