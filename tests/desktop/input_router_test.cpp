/*
 * Feeds hand-made SDL events to an InputRouter and checks what comes out in the engine: pointer
 * calls, touch count, field text, focus and pause callbacks, and the quit request. The fixture
 * opens a real window on a virtual X display shared by the whole suite, while engine, window,
 * overlay and router are new for each test. Send passes a batch to the router and then ticks once,
 * so events in one batch share a frame; Probe records the resulting calls in order.
 */
#include "app/desktop/input_router.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/window.h"
#include "app/render/ad_overlay.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "platform/ads/ad_network.h"
#include "tests/desktop/xvfb_display.h"

namespace desktop {
namespace {

using render::AdOverlay;

constexpr float kFrame = 0.25f;

// Writes down what reaches its object.
class Probe : public engine::Component {
public:
    void OnPointerDown(const engine::PointerEventData& e) override {
        seen.push_back("down " + std::to_string(static_cast<int>(e.position.x)) + "," +
                       std::to_string(static_cast<int>(e.position.y)));
    }
    void OnPointerUp(const engine::PointerEventData&) override { seen.push_back("up"); }
    void OnApplicationFocus(bool hasFocus) override { seen.push_back(hasFocus ? "focus" : "no focus"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
    std::vector<std::string> seen;
};

// A 540x960 window over a canvas whose top half is one button and bottom half a text field.
class InputRouterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display = std::make_unique<desktop_test::XvfbDisplay>();
        // The fixture's Window is built after this runs, so DISPLAY already names the virtual
        // server when it opens.
        setenv("DISPLAY", display->name().c_str(), 1);
    }
    static void TearDownTestSuite() { display.reset(); }

    InputRouterTest() {
        engine::GameObject& canvas = engine.CreateGameObject("Canvas");
        // The same size as the window, so the button's half is engine y 480 to 960.
        canvas.AddComponent<engine::Canvas>()->referenceResolution = {540, 960};
        top = &Element("Top", canvas, {0, 0.5f}, {1, 1});
        top->AddComponent<engine::Button>();
        topProbe = top->AddComponent<Probe>();
        engine::GameObject& bottom = Element("Field", canvas, {0, 0}, {1, 0.5f});
        engine::GameObject& label = Element("Text", bottom, {0, 0}, {1, 1});
        field = bottom.AddComponent<engine::InputField>();
        field->textComponent = engine::RefTo(label.AddComponent<engine::Text>());
        // By now the members are built, so the window can report its size; the tick gives the new
        // objects a frame before a test sends input.
        engine.eventSystem().SetScreenSize(window.drawableSize());
        engine.Tick(kFrame);
    }

    engine::GameObject& Element(const std::string& name, engine::GameObject& parent, engine::Vector2 min,
                                engine::Vector2 max) {
        engine::GameObject& element = engine.CreateGameObject(name, &parent.transform());
        auto* rect = element.AddComponent<engine::RectTransform>();
        rect->anchorMin = min;
        rect->anchorMax = max;
        rect->sizeDelta = {0, 0};
        element.AddComponent<engine::Image>();
        return element;
    }

    // One frame's events, then the tick that delivers them.
    void Send(std::vector<SDL_Event> events) {
        for (const SDL_Event& e : events) router.Handle(e);
        engine.Tick(kFrame);
    }
    // Also serves for SDL_MOUSEMOTION, since SDL2 keeps which, x and y at the same offsets in both
    // structs. The default which stands for an ordinary mouse, not SDL_TOUCH_MOUSEID.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // The same id on down and up makes them one finger; SDL gives touch positions as fractions
        // of the window, not pixels.
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event Typed(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        return e;
    }
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return e;
    }

    static inline std::unique_ptr<desktop_test::XvfbDisplay> display;
    // Declaration order matters: overlay and router are built from members above them, and
    // destruction runs in reverse.
    engine::Engine engine;
    Window window{"input test", 540, 960};
    AdOverlay overlay{engine};
    InputRouter router{engine, window, overlay};
    engine::GameObject* top = nullptr;
    Probe* topProbe = nullptr;
    engine::InputField* field = nullptr;
};

TEST_F(InputRouterTest, TheMouseButtonIsTheFingerWithTheScreenTurnedRightWayUp) {
    // Window y counts down from the top; the engine's from the bottom.
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 100, 40)});
    EXPECT_EQ(engine.eventSystem().touchCount(), 1);
    Send({Mouse(SDL_MOUSEBUTTONUP, 100, 40)});
    EXPECT_EQ(topProbe->seen, (std::vector<std::string>{"down 100,920", "up"}));
    EXPECT_EQ(engine.eventSystem().touchCount(), 0);
}

TEST_F(InputRouterTest, TouchesCountOnceThoughSdlAlsoSendsThemAsTheMouse) {
    // Both events name one point: 0.5 × 540 = 270 and 0.25 × 960 = 240, which is 960 − 240 = 720
    // from the bottom. Were the SDL_TOUCH_MOUSEID copy not ignored, the press would count twice.
    Send({Finger(SDL_FINGERDOWN, 0.5f, 0.25f), Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(engine.eventSystem().touchCount(), 1);
    Send({Finger(SDL_FINGERUP, 0.5f, 0.25f), Mouse(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(topProbe->seen, (std::vector<std::string>{"down 270,720", "up"}));
}

TEST_F(InputRouterTest, TypingGoesToTheFieldOnlyOnceItIsFocused) {
    Send({Typed("lost")});
    EXPECT_EQ(field->text(), "");
    // Window y 700 is 260 from the bottom, inside the field's lower half of the window.
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 270, 700), Mouse(SDL_MOUSEBUTTONUP, 270, 700)});
    ASSERT_TRUE(field->isFocused());
    // All in one frame, so order within it counts: the backspace must remove the "!" before the
    // "?" arrives.
    Send({Typed("too fast"), Typed("!"), Key(SDLK_BACKSPACE), Typed("?")});
    EXPECT_EQ(field->text(), "too fast?");
    Send({Key(SDLK_RETURN)});
    EXPECT_FALSE(field->isFocused());
    Send({Typed("more")});
    EXPECT_EQ(field->text(), "too fast?");
}

TEST_F(InputRouterTest, WindowFocusMinimisingAndClosingReachTheGame) {
    Send({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_RESTORED),
          WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(topProbe->seen, (std::vector<std::string>{"no focus", "pause", "resume", "focus"}))
        << "a restore without a minimise before it resumes nothing";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Handled without a tick: the quit request and OnApplicationQuit must both have happened by
    // the time Handle returns.
    router.Handle(quit);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(topProbe->seen.back(), "quit");
}

TEST_F(InputRouterTest, AFullScreenAdKeepsTheFingerFromTheGame) {
    auto& network = platform::ads::AdNetwork::For(engine);
    network.Initialize("key", platform::ads::AdKind::Interstitial);
    // Three seconds of engine time (12 × 0.25) for the ad to become ready; Show must succeed or
    // the rest proves nothing.
    for (int i = 0; i < 12; ++i) engine.Tick(kFrame);
    ASSERT_TRUE(network.Show(platform::ads::AdKind::Interstitial));
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 100, 40), Mouse(SDL_MOUSEMOTION, 120, 60), Mouse(SDL_MOUSEBUTTONUP, 100, 40)});
    EXPECT_TRUE(topProbe->seen.empty());
    EXPECT_EQ(engine.eventSystem().touchCount(), 0);

    const engine::Vector2 close = AdOverlay::CloseButton(window.drawableSize()).center();
    // CloseButton answers in the engine's bottom-up coordinates, so y is flipped back for the SDL
    // event.
    const int x = static_cast<int>(close.x), y = static_cast<int>(window.drawableSize().y - close.y);
    Send({Mouse(SDL_MOUSEBUTTONDOWN, x, y), Mouse(SDL_MOUSEBUTTONUP, x, y)});
    EXPECT_FALSE(network.adOnScreen().has_value());
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 100, 40)});
    // A single entry also shows that the press which closed the ad never reached the probe.
    EXPECT_EQ(topProbe->seen, (std::vector<std::string>{"down 100,920"})) << "the game has the finger back";
}

}  // namespace
}  // namespace desktop
