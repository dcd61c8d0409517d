/*
 * Drives canvas layout, pointer events, buttons and text input in a real Engine with no window.
 * Pointer calls are queued and delivered by the next Tick, before components update, so a test
 * queues input, ticks once and then looks at what arrived. Probe components write the callbacks
 * they get into one shared journal, whose order is compared as a whole; the fixture empties it
 * before each test. Layout and hit tests, by contrast, answer at once from the current state and
 * use the event system's screen size unless a size is passed in.
 */
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/binding.h"
#include "engine/content/load_context.h"
#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// In pixels or canvas units, depending on what is compared.
constexpr float kTolerance = 1e-3f;

// Everything the probes saw, in order, across objects.
std::vector<std::string>& Journal() {
    // One list for the whole process, built on first use. It outlives each test, which is why
    // UiTest::SetUp has to clear it.
    static std::vector<std::string> journal;
    return journal;
}

// Records pointer callbacks and calls of its named methods; keeps the last press it got.
class UiProbe : public Component {
public:
    // Gives the methods the names that bindings use; the strings in the Binding values below must
    // match these.
    static void Describe(TypeBuilder<UiProbe>& b) {
        b.Method("Record", &UiProbe::Record).Method("Mark", &UiProbe::Mark);
    }

    // Writes "name:value", so that calls to several probes can be told apart in one list.
    void Record(int value) { Journal().push_back(gameObject().name() + ":" + std::to_string(value)); }
    void Mark() { Journal().push_back(gameObject().name() + ":mark"); }

    // Notes the count as Update sees it, which shows whether the frame's pointer events were
    // handled before or after the updates.
    void Update() override { touchesSeenInUpdate = engine().eventSystem().touchCount(); }
    void OnPointerDown(const PointerEventData& event) override {
        Journal().push_back("down " + gameObject().name());
        // Shares ownership of the event instead of copying it. A test can then watch the engine
        // change the same object during a drag, and can still read it after the press has ended.
        press = event.shared_from_this();
    }
    void OnPointerUp(const PointerEventData& /*event*/) override { Journal().push_back("up " + gameObject().name()); }

    std::shared_ptr<const PointerEventData> press;
    // Stays at -1 until the first Update, so a probe that never ran is not mistaken for one that
    // saw no touches.
    int touchesSeenInUpdate = -1;
};
// Makes the type known by name, which the bindings need to reach its methods.
GK_REGISTER_COMPONENT(UiProbe);

::testing::AssertionResult Near(Vector2 actual, Vector2 expected) {
    // Measures the length of the difference, not each axis. A NaN makes the comparison false and
    // so counts as a failure.
    if (glm::length(actual - expected) <= kTolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

::testing::AssertionResult Near(const Rect& actual, const Rect& expected) {
    // Compares two opposite corners, so an error in position or in size shows up.
    if (Near(actual.min(), expected.min()) && Near(actual.max(), expected.max())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "[" << actual.xMin() << ", " << actual.yMin() << " .. " << actual.xMax()
                                         << ", " << actual.yMax() << "] is not [" << expected.xMin() << ", "
                                         << expected.yMin() << " .. " << expected.xMax() << ", " << expected.yMax()
                                         << "]";
}

// A readable case description as a test name.
std::string TestName(std::string text) {
    // GoogleTest accepts only letters, digits and underscores here: "half size" becomes
    // "half_size". Two descriptions that differ only in punctuation would collide. The cast
    // matters because isalnum is undefined for negative char values.
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return text;
}

// Anchors are fractions of the parent's rectangle, and sizeDelta is added to the span between
// them, so the defaults give a centred square of 100 x 100. The tests fill it by position, so the
// order of the members must not change.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};
};

// Anchors on the parent's corners with nothing added make an element exactly as large as its
// parent; labels use it too, to cover their button or field.
constexpr Layout kFullScreen{{0, 0}, {1, 1}, {0, 0}, {0, 0}};

// The members are public because the cases of HiddenButtonTest reach into the fixture from plain
// lambdas.
class UiTest : public ::testing::Test {
public:
    void SetUp() override { Journal().clear(); }

    // A canvas needs its RectTransform as the root rectangle that its children are laid out in.
    GameObject& AddCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject& canvas = engine.CreateGameObject(name);
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return canvas;
    }

    // Children made later lie on top of earlier ones, so the order of these calls decides which
    // one a press reaches.
    GameObject& AddElement(const std::string& name, GameObject& parent, const Layout& layout) {
        GameObject& element = engine.CreateGameObject(name, &parent.transform());
        auto* rect = element.AddComponent<RectTransform>();
        rect->anchorMin = layout.anchorMin;
        rect->anchorMax = layout.anchorMax;
        rect->anchoredPosition = layout.anchoredPosition;
        rect->sizeDelta = layout.sizeDelta;
        rect->pivot = layout.pivot;
        return element;
    }

    GameObject& AddImage(const std::string& name, GameObject& parent, const Layout& layout) {
        GameObject& element = AddElement(name, parent, layout);
        element.AddComponent<Image>();
        return element;
    }

    // Queues press and lift for finger 0 and delivers both in one tick. The callbacks have
    // therefore already run when Tap returns.
    void Tap(Vector2 at) {
        engine.eventSystem().PointerDown(0, at);
        engine.eventSystem().PointerUp(0, at);
        engine.Tick(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
};

// The main screen in miniature: a transparent full-screen touch area behind a button with a
// label (screen 1080x1920, one unit per pixel; the button covers x 340..740, y 160..360).
class TouchSceneTest : public UiTest {
public:
    // The touch area is added before the button, which puts it behind. The base SetUp has to run
    // too, or the journal would still hold the entries of the previous test.
    void SetUp() override {
        UiTest::SetUp();
        canvas = &AddCanvas("Canvas");
        touchArea = &AddImage("TouchArea", *canvas, kFullScreen);
        // Fully transparent, yet it must still take presses: being hit depends on raycastTarget,
        // not on alpha.
        touchArea->GetComponent<Image>()->color.a = 0.0f;
        touchArea->AddComponent<UiProbe>();
        button = &AddImage("PlayButton", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -700}, {400, 200}});
        button->AddComponent<Button>();
        button->AddComponent<UiProbe>();
        // The label covers the whole button and has no handler for pointer events, so a press on
        // the button always meets the label first.
        label = &AddElement("Label", *button, kFullScreen);
        label->AddComponent<Text>()->text = "PLAY";
    }

    Button& PlayButton() { return *button->GetComponent<Button>(); }

    // The first point is the centre of the button; the second lies well above it, over the touch
    // area alone.
    static constexpr Vector2 kOnButton{540, 260};
    static constexpr Vector2 kElsewhere{540, 1500};

    GameObject* canvas = nullptr;
    GameObject* touchArea = nullptr;
    GameObject* button = nullptr;
    GameObject* label = nullptr;
};

// --- layout ---

struct LayoutCase {
    // A description of the screen, also used as the test's name.
    const char* screen;
    Vector2 screenSize;
    // 0 scales the canvas by the width ratio, and 0.5 blends width and height evenly.
    float matchWidthOrHeight;
    float panelScale;
    // Both expected rectangles are in screen pixels with the origin at the bottom left.
    Rect panel;
    Rect badge;
    // The widest width-to-height ratio the canvas may fill; 0 sets no limit.
    float widestAspect = 0.0f;
};

// A panel inset 50 x 100 units from the canvas edges and 50 units low, with a badge (scaled by
// half) hanging from its top-right corner 20 units in and 30 down. Worked by hand.
const LayoutCase kLayoutCases[] = {
    {"reference size",
     {1080, 1920},
     0.0f,
     1.0f,
     Rect::MinMax({50, 50}, {1030, 1770}),
     Rect::MinMax({910, 1690}, {1010, 1740})},
    {"half size", {540, 960}, 0.0f, 1.0f, Rect::MinMax({25, 25}, {515, 885}), Rect::MinMax({455, 845}, {505, 870})},
    {"taller phone, width matched",
     {1080, 2400},
     0.0f,
     1.0f,
     Rect::MinMax({50, 50}, {1030, 2250}),
     Rect::MinMax({910, 2170}, {1010, 2220})},
    {"landscape, blend of both",
     {1920, 1080},
     0.5f,
     1.0f,
     Rect::MinMax({50, 50}, {1870, 930}),
     Rect::MinMax({1750, 850}, {1850, 900})},
    {"panel scaled by half",
     {1080, 1920},
     0.0f,
     0.5f,
     Rect::MinMax({295, 480}, {785, 1340}),
     Rect::MinMax({725, 1300}, {775, 1325})},
    // The column is 607.5 x 1080 pixels from x = 656.25, 0.5625 pixels a unit.
    {"landscape, laid out in a portrait column",
     {1920, 1080},
     0.0f,
     1.0f,
     Rect::MinMax({684.375f, 28.125f}, {1235.625f, 995.625f}),
     Rect::MinMax({1168.125f, 950.625f}, {1224.375f, 978.75f}),
     0.5625f},
    {"portrait screen narrower than the column",
     {1080, 1920},
     0.0f,
     1.0f,
     Rect::MinMax({50, 50}, {1030, 1770}),
     Rect::MinMax({910, 1690}, {1010, 1740}),
     0.75f},
};

// Joins the fixture with the parameter interface, so the cases can use the helpers that build
// canvases and elements.
class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// Traced at the reference size: the panel is 1080 - 100 = 980 wide and 1920 - 200 = 1720 high,
// with its centre at (540, 910), which gives 50..1030 by 50..1770. The badge's pivot is its
// top-right corner, at (1030 - 20, 1770 - 30) = (1010, 1740), and half of 200 x 100 leaves 100 x
// 50 pixels. Scaling the panel by half also halves the badge's offset and its size.
TEST_P(RectLayoutTest, NestedAnchoredElementLandsWhereItsAnchorsPutIt) {
    const LayoutCase& c = GetParam();
    GameObject& canvas = AddCanvas("Canvas");
    // In the blended case the ratios are 1920/1080 and 1080/1920. They cancel to a scale of
    // exactly 1, which a plain average (about 1.17) would not give.
    canvas.GetComponent<Canvas>()->matchWidthOrHeight = c.matchWidthOrHeight;
    canvas.GetComponent<Canvas>()->widestAspect = c.widestAspect;
    GameObject& panel = AddElement("Panel", canvas, {{0, 0}, {1, 1}, {0, -50}, {-100, -200}});
    panel.transform().SetLocalScale(Vector3(c.panelScale));
    GameObject& badge = AddElement("Badge", panel, {{1, 1}, {1, 1}, {-20, -30}, {200, 100}, {1, 1}});
    badge.transform().SetLocalScale(Vector3(0.5f));

    EXPECT_TRUE(Near(panel.GetComponent<RectTransform>()->ScreenRect(c.screenSize), c.panel));
    EXPECT_TRUE(Near(badge.GetComponent<RectTransform>()->ScreenRect(c.screenSize), c.badge));
    // Its own rectangle is in its own units, around the pivot, unscaled.
    EXPECT_TRUE(Near(badge.GetComponent<RectTransform>()->rect(c.screenSize), Rect{-200, -100, 200, 100}));
}

INSTANTIATE_TEST_SUITE_P(Screens, RectLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return TestName(info.param.screen); });

// Without an argument rect() and ScreenRect() use the event system's screen size, so a change of
// that size shows at once, with no tick in between.
TEST_F(UiTest, StretchedElementFollowsTheScreenSizeOfTheEventSystem) {
    GameObject& canvas = AddCanvas("Canvas");
    auto& panel = *AddElement("Panel", canvas, kFullScreen).GetComponent<RectTransform>();
    // The start size is 1080 x 1920, and the centred pivot puts half of it on either side of zero.
    EXPECT_TRUE(Near(panel.rect(), Rect{-540, -960, 1080, 1920}));

    engine.eventSystem().SetScreenSize({1080, 2400});
    EXPECT_TRUE(Near(panel.ScreenRect(), Rect{0, 0, 1080, 2400}));
    // A size without area is ignored rather than collapsing the layout.
    engine.eventSystem().SetScreenSize({0, 0});
    EXPECT_TRUE(Near(panel.ScreenRect(), Rect{0, 0, 1080, 2400}));
}

// --- images ---

TEST_F(UiTest, FillAmountIsHeldBetweenEmptyAndFull) {
    struct Case {
        float set;
        float expected;
    };
    // NaN has to become 0: every comparison with it is false, so a simple clamp would let it
    // through and spoil the drawn width.
    const Case cases[] = {{-0.2f, 0.0f}, {1.7f, 1.0f}, {0.35f, 0.35f},
                          {0.0f, 0.0f},  {1.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    auto& image = *AddImage("Bar", AddCanvas("Canvas"), {}).GetComponent<Image>();
    for (const Case& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
    }
}

// The left edge stays and the width shrinks with the fill: 400 * 0.25 = 100.
TEST_F(UiTest, FilledImageDrawsTheLeftPartOfItsRectangle) {
    auto& image = *AddImage("Bar", AddCanvas("Canvas"), {}).GetComponent<Image>();
    image.SetFillAmount(0.25f);
    const Rect full{100, 200, 400, 50};
    EXPECT_EQ(image.DrawnRect(full), full) << "a simple image ignores its fill";
    image.type = Image::Type::Filled;
    EXPECT_EQ(image.DrawnRect(full), (Rect{100, 200, 100, 50}));
}

// --- content ---

// Reads each member of `fields` into the component by the name content uses.
void ReadFields(Engine& engine, Component& component, const nlohmann::json& fields) {
    LoadContext ctx(engine.resources(), "ui_test.json");
    const TypeInfo* type = component.typeInfo();
    // An ASSERT ends only this helper, not the test that called it; the caller goes on with the
    // fields read so far.
    ASSERT_TRUE(type);
    for (const auto& [name, value] : fields.items()) {
        const FieldInfo* field = type->FindField(name);
        ASSERT_TRUE(field) << type->name << " has no field " << name;
        EXPECT_TRUE(field->read(component, value, ctx)) << name;
    }
}

// Fills components by field name, as loaded content does, and then checks what the widgets made of
// the values.
TEST_F(UiTest, ContentFieldsReachTheWidgetsAndFillIsHeldFromCreation) {
    GameObject& canvas = AddCanvas("Canvas");
    ReadFields(engine, *canvas.GetComponent<Canvas>(),
               {{"renderMode", "ScreenSpaceOverlay"}, {"referenceResolution", {540, 960}}, {"sortingOrder", 2}});
    GameObject& bar = engine.CreateGameObject("Bar", &canvas.transform());
    // Components are added and given their fields inside one creation batch. The checks, among
    // them the one on the held fill, come only after the batch has ended.
    engine.BeginCreationBatch();
    auto* rect = bar.AddComponent<RectTransform>();
    auto* image = bar.AddComponent<Image>();
    auto* text = bar.AddComponent<Text>();
    ReadFields(engine, *rect,
               {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 40}}, {"pivot", {0.5, 1}}});
    ReadFields(engine, *image,
               {{"color", {1, 0, 0, 0.5}},
                {"raycastTarget", false},
                {"type", "Filled"},
                {"fillMethod", "Horizontal"},
                {"fillAmount", 1.7}});
    ReadFields(engine, *text, {{"text", "LEVEL 1"}, {"fontSize", 48}, {"alignment", "MiddleCenter"}});
    engine.EndCreationBatch();

    // The reference width of 540 on a screen 1080 wide gives a factor of 2.
    EXPECT_EQ(canvas.GetComponent<Canvas>()->ScaleFactor({1080, 1920}), 2.0f);
    // The bar is stretched along the top edge with its pivot there: 40 units * 2 = 80 pixels down
    // from 1920, so it starts at 1840.
    EXPECT_TRUE(Near(rect->ScreenRect(), Rect{0, 1840, 1080, 80}));
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(image->type, Image::Type::Filled);
    // 1.7 came in through the field and not through SetFillAmount, but must be held to the same
    // range.
    EXPECT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(text->text, "LEVEL 1");
    EXPECT_EQ(text->fontSize, 48);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
}

// --- presses ---

TEST_F(TouchSceneTest, TopmostTargetTakesThePressAndTheAreaBehindTakesTheRest) {
    Tap(kOnButton);
    EXPECT_THAT(Journal(), ElementsAre("down PlayButton", "up PlayButton"));
    // Emptied between the taps so that the second list holds only its own events.
    Journal().clear();
    Tap(kElsewhere);
    EXPECT_THAT(Journal(), ElementsAre("down TouchArea", "up TouchArea"));
}

// Two different questions: the raycast finds the front graphic, the label, while the press target
// is found by climbing from there to an object that handles presses, the button.
TEST_F(TouchSceneTest, LabelPassesThePressToItsButton) {
    EXPECT_EQ(engine.eventSystem().RaycastTopmost(kOnButton), label->GetComponent<Text>());
    EXPECT_EQ(engine.eventSystem().PressTargetAt(kOnButton), button);
}

// The logo's centre is (540, 960 + 540), exactly the point tapped. A press climbs to parents but
// never falls through to a sibling behind, so the image swallows it though nothing there handles
// it.
TEST_F(TouchSceneTest, DecorativeImageOverTheAreaBlocksThePress) {
    AddImage("Logo", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 540}, {600, 300}});
    Tap(kElsewhere);
    EXPECT_THAT(Journal(), IsEmpty());
}

// Queuing changes nothing that can be seen: neither the callbacks nor the touch count move until
// the tick. The probe's Update in that same frame already counts the finger.
TEST_F(TouchSceneTest, EventsWaitForTheNextFrameAndArriveBeforeUpdate) {
    engine.eventSystem().PointerDown(0, kElsewhere);
    EXPECT_THAT(Journal(), IsEmpty());
    EXPECT_EQ(engine.eventSystem().touchCount(), 0);
    engine.Tick(kFrame);
    EXPECT_THAT(Journal(), ElementsAre("down TouchArea"));
    EXPECT_EQ(touchArea->GetComponent<UiProbe>()->touchesSeenInUpdate, 1);
}

// The object that took the press also gets the lift, wherever it happens, so it can always finish
// what it began. A click asks for more: the lift must be over the button as well.
TEST_F(TouchSceneTest, LiftGoesToThePressedObjectWhereverTheFingerIs) {
    auto& events = engine.eventSystem();
    // A binding names an object, a component type, a method and an optional argument; nullopt
    // calls the method without one.
    PlayButton().onClick.push_back(Binding{RefTo(button), "UiProbe", "Mark", std::nullopt});
    events.PointerDown(0, kOnButton);
    events.PointerMove(0, kElsewhere);
    events.PointerUp(0, kElsewhere);
    engine.Tick(kFrame);
    // Lifted away from the button: no click.
    EXPECT_THAT(Journal(), ElementsAre("down PlayButton", "up PlayButton"));
}

// Sliding off does not cancel the press; only the place of the lift counts. The point 150 to the
// right, x = 690, is still inside the button, which ends at 740. The click comes after the up
// callback.
TEST_F(TouchSceneTest, LiftOverThePressedButtonClicksIt) {
    PlayButton().onClick.push_back(Binding{RefTo(button), "UiProbe", "Mark", std::nullopt});
    auto& events = engine.eventSystem();
    events.PointerDown(0, kOnButton);
    events.PointerMove(0, kElsewhere);
    events.PointerMove(0, kOnButton + Vector2(150, 0));
    events.PointerUp(0, kOnButton + Vector2(150, 0));
    engine.Tick(kFrame);
    EXPECT_THAT(Journal(), ElementsAre("down PlayButton", "up PlayButton", "PlayButton:mark"));
}

// Held means both that the finger pressed this object and that it is over it now. The press keeps
// its owner while the finger is away: sliding off ends the hold, coming back restores it, and the
// touch area never counts as held.
TEST_F(TouchSceneTest, AButtonIsHeldWhileTheFingerThatPressedItStaysOnIt) {
    auto& events = engine.eventSystem();
    EXPECT_FALSE(events.IsHeldOn(*button));
    events.PointerDown(0, kOnButton);
    engine.Tick(kFrame);
    EXPECT_TRUE(events.IsHeldOn(*button));
    EXPECT_FALSE(events.IsHeldOn(*touchArea));
    events.PointerMove(0, kElsewhere);
    engine.Tick(kFrame);
    EXPECT_FALSE(events.IsHeldOn(*button)) << "slid off";
    events.PointerMove(0, kOnButton);
    engine.Tick(kFrame);
    EXPECT_TRUE(events.IsHeldOn(*button)) << "back on";
    events.PointerUp(0, kOnButton);
    engine.Tick(kFrame);
    EXPECT_FALSE(events.IsHeldOn(*button));
}

// Bindings run in list order, across objects, each with its own argument. Click() runs them at
// once, so no tick is needed before reading the journal.
TEST_F(TouchSceneTest, ClickRunsBindingsInOrderWithTheirArguments) {
    GameObject& other = engine.CreateGameObject("Other");
    other.AddComponent<UiProbe>();
    PlayButton().onClick = {
        Binding{RefTo(button), "UiProbe", "Record", 3},
        Binding{RefTo(&other), "UiProbe", "Record", 7},
        Binding{RefTo(button), "UiProbe", "Mark", std::nullopt},
    };
    PlayButton().Click();
    EXPECT_THAT(Journal(), ElementsAre("PlayButton:3", "Other:7", "PlayButton:mark"));
}

// Tries both ways to click, by code and by tap. Only the click is held back; other components on
// the object still get the press and the lift.
TEST_F(TouchSceneTest, ButtonThatIsNotInteractableDoesNotClick) {
    PlayButton().onClick.push_back(Binding{RefTo(button), "UiProbe", "Mark", std::nullopt});
    PlayButton().interactable = false;
    PlayButton().Click();
    Tap(kOnButton);
    EXPECT_THAT(Journal(), ElementsAre("down PlayButton", "up PlayButton"));
}

// The event a handler receives stays live for the whole press: position follows the finger, while
// pressPosition keeps the starting point.
TEST_F(TouchSceneTest, HeldPressFollowsTheFingerUntilTheLift) {
    auto& events = engine.eventSystem();
    auto& probe = *touchArea->GetComponent<UiProbe>();
    events.PointerDown(4, {100, 1000});
    engine.Tick(kFrame);
    ASSERT_TRUE(probe.press);
    // Keeps the first event, because the probe replaces its own pointer at the next press.
    const auto held = probe.press;
    EXPECT_EQ(held->pointerId, 4);
    EXPECT_EQ(held->pointerPress, touchArea);
    // A press on this canvas involves no camera, so handlers must expect null here.
    EXPECT_EQ(held->pressEventCamera, nullptr);

    events.PointerMove(4, {200, 1010});
    events.PointerMove(4, {300, 1020});
    engine.Tick(kFrame);
    // Two moves were queued for one frame; after it the event holds the last of them.
    EXPECT_TRUE(Near(held->position, {300, 1020}));
    EXPECT_TRUE(Near(held->pressPosition, {100, 1000}));

    events.PointerUp(4, {350, 1030});
    engine.Tick(kFrame);
    EXPECT_TRUE(Near(held->position, {350, 1030}));
    // Cleared once the lift has been delivered, which is how code that kept the event can tell
    // that the press is over.
    EXPECT_FALSE(held->pointerPress);

    // A new press of the same finger is a new event; the old one stays where it was left.
    events.PointerDown(4, {900, 900});
    events.PointerMove(4, {950, 900});
    engine.Tick(kFrame);
    EXPECT_TRUE(Near(held->position, {350, 1030}));
    EXPECT_NE(probe.press, held);
}

// Counts fingers by id, so a stray lift cannot push the number down, nor can a repeated press push
// it up.
TEST_F(TouchSceneTest, TouchCountFollowsEachFinger) {
    auto& events = engine.eventSystem();
    events.PointerDown(0, {100, 1000});
    events.PointerDown(1, {900, 1200});
    engine.Tick(kFrame);
    EXPECT_EQ(events.touchCount(), 2);

    events.PointerUp(1, {900, 1200});
    engine.Tick(kFrame);
    EXPECT_EQ(events.touchCount(), 1);
    EXPECT_THAT(Journal(), ElementsAre("down TouchArea", "down TouchArea", "up TouchArea"));

    // A lift of a finger that is not down changes nothing.
    events.PointerUp(7, {0, 0});
    engine.Tick(kFrame);
    EXPECT_EQ(events.touchCount(), 1);

    // A second press of a finger that never lifted ends its first press.
    Journal().clear();
    events.PointerDown(0, {200, 1000});
    engine.Tick(kFrame);
    EXPECT_EQ(events.touchCount(), 1);
    // The missing lift is supplied before the new press, so handlers always see up and down in
    // pairs.
    EXPECT_THAT(Journal(), ElementsAre("up TouchArea", "down TouchArea"));

    events.PointerUp(0, {200, 1000});
    engine.Tick(kFrame);
    EXPECT_EQ(events.touchCount(), 0);
}

// With its canvas off there is nothing to hit, so no callback runs, but the finger is on the
// screen and counts.
TEST_F(TouchSceneTest, PressThatHitsNothingStillCountsAsAFinger) {
    canvas->GetComponent<Canvas>()->enabled = false;
    engine.eventSystem().PointerDown(0, kOnButton);
    engine.Tick(kFrame);
    EXPECT_THAT(Journal(), IsEmpty());
    EXPECT_EQ(engine.eventSystem().touchCount(), 1);
}

struct RaycastTargetCase {
    bool labelTarget;
    bool buttonImageTarget;
    // Name of the object expected to take the press.
    const char* receiver;
};

// The label or the button's image is enough to catch a press for the button, since a press on the
// label climbs to its parent. Only with both switched off does it reach the area behind.
TEST_F(TouchSceneTest, PressPassesThroughGraphicsThatAreNoRaycastTargets) {
    const RaycastTargetCase cases[] = {
        {true, true, "PlayButton"},
        {false, true, "PlayButton"},
        {true, false, "PlayButton"},
        {false, false, "TouchArea"},
    };
    for (const auto& c : cases) {
        label->GetComponent<Text>()->raycastTarget = c.labelTarget;
        button->GetComponent<Image>()->raycastTarget = c.buttonImageTarget;
        GameObject* target = engine.eventSystem().PressTargetAt(kOnButton);
        // Stops here on null, as the next line reads the name through the pointer.
        ASSERT_TRUE(target);
        EXPECT_EQ(target->name(), c.receiver) << "label " << c.labelTarget << ", image " << c.buttonImageTarget;
    }
}

struct HiddenCase {
    const char* how;
    // Run on the finished scene, before the press.
    std::function<void(TouchSceneTest&)> hide;
};

const HiddenCase kHiddenCases[] = {
    {"object inactive", [](TouchSceneTest& t) { t.button->SetActive(false); }},
    {"graphics disabled",
     [](TouchSceneTest& t) {
         // Both graphics have to go: the label alone would still hand the press to the button.
         t.button->GetComponent<Image>()->enabled = false;
         t.label->GetComponent<Text>()->enabled = false;
     }},
    {"scaled to nothing", [](TouchSceneTest& t) { t.button->transform().SetLocalScale(Vector3(0.0f)); }},
    {"destroyed this frame", [](TouchSceneTest& t) { t.engine.Destroy(*t.button); }},
};

class HiddenButtonTest : public TouchSceneTest, public ::testing::WithParamInterface<HiddenCase> {};

// However the button vanished, it must not take the press, nor may it block the area behind it.
// Its probe would show up in the journal if it did.
TEST_P(HiddenButtonTest, LeavesThePressToTheAreaBehind) {
    GetParam().hide(*this);
    engine.eventSystem().PointerDown(0, kOnButton);
    engine.Tick(kFrame);
    EXPECT_THAT(Journal(), ElementsAre("down TouchArea"));
}

INSTANTIATE_TEST_SUITE_P(Ways, HiddenButtonTest, ::testing::ValuesIn(kHiddenCases),
                         [](const auto& info) { return TestName(info.param.how); });

// With equal orders the canvas made later wins; otherwise the higher number does, and since
// negative orders are allowed, 0 beats -1. The orders change between queries without a tick, so
// they must take effect at once.
TEST_F(UiTest, LaterCanvasOrHigherSortingOrderIsOnTop) {
    struct Case {
        int firstOrder;
        int secondOrder;
        const char* receiver;
    };
    const Case cases[] = {{0, 0, "SecondArea"}, {1, 0, "FirstArea"}, {0, -1, "FirstArea"}};
    GameObject& first = AddCanvas("First");
    AddImage("FirstArea", first, kFullScreen).AddComponent<UiProbe>();
    GameObject& second = AddCanvas("Second");
    AddImage("SecondArea", second, kFullScreen).AddComponent<UiProbe>();
    for (const Case& c : cases) {
        first.GetComponent<Canvas>()->sortingOrder = c.firstOrder;
        second.GetComponent<Canvas>()->sortingOrder = c.secondOrder;
        GameObject* target = engine.eventSystem().PressTargetAt({540, 960});
        ASSERT_TRUE(target);
        EXPECT_EQ(target->name(), c.receiver) << c.firstOrder << " vs " << c.secondOrder;
    }
}

// The canvases are looked up again only when the hierarchy changes: one that comes, wakes, is
// switched on or goes between two presses is still seen as it is.
TEST_F(TouchSceneTest, ACanvasThatComesOrGoesBetweenPressesIsSeenAsItIs) {
    // Turns a missing target into the word "nothing", so a failure prints what was found instead
    // of reading through null.
    auto targetName = [&] {
        GameObject* target = engine.eventSystem().PressTargetAt(kOnButton);
        return target ? target->name() : std::string("nothing");
    };
    EXPECT_EQ(targetName(), "PlayButton");

    // Order 1 puts the overlay above the main canvas, so its cover takes the press whenever it can
    // be hit.
    GameObject& overlay = AddCanvas("Overlay", 1);
    AddImage("Cover", overlay, kFullScreen).AddComponent<UiProbe>();
    EXPECT_EQ(targetName(), "Cover") << "made after the last press";

    overlay.SetActive(false);
    EXPECT_EQ(targetName(), "PlayButton") << "put to sleep";
    engine.CreateGameObject("Elsewhere").AddComponent<RectTransform>();  // a change while the overlay sleeps
    EXPECT_EQ(targetName(), "PlayButton") << "asleep";
    overlay.SetActive(true);
    EXPECT_EQ(targetName(), "Cover") << "woken";

    // Only the member is written here and no object comes or goes, so the flag must be looked at
    // on each query and not only when the canvases are gathered.
    overlay.GetComponent<Canvas>()->enabled = false;
    EXPECT_EQ(targetName(), "PlayButton") << "switched off";
    overlay.GetComponent<Canvas>()->enabled = true;
    EXPECT_EQ(targetName(), "Cover") << "switched on";

    engine.Destroy(overlay);
    // The tick lets the destroyed canvas be freed; a list that still held it would now point at a
    // dead object.
    engine.Tick(kFrame);
    EXPECT_EQ(targetName(), "PlayButton") << "destroyed and freed";
}

// --- screen to rectangle ---

struct LocalPointCase {
    const char* what;
    Vector2 pivot;
    float scale;
    Vector2 screenPoint;
    // The expected return value.
    bool converts;
    // In canvas units measured from the pivot; points outside the rectangle convert as well.
    Vector2 local;
};

// A 400 x 100 row at the centre of a half-size screen (0.5 pixels per unit).
const LocalPointCase kLocalPointCases[] = {
    {"centre", {0.5f, 0.5f}, 1.0f, {270, 480}, true, {0, 0}},
    {"right edge", {0.5f, 0.5f}, 1.0f, {370, 480}, true, {200, 0}},
    {"top-left corner", {0.5f, 0.5f}, 1.0f, {170, 505}, true, {-200, 50}},
    {"beyond the right edge", {0.5f, 0.5f}, 1.0f, {500, 480}, true, {460, 0}},
    {"below the bottom", {0.5f, 0.5f}, 1.0f, {270, 0}, true, {0, -960}},
    {"scaled twice", {0.5f, 0.5f}, 2.0f, {370, 480}, true, {100, 0}},
    {"pivot at the bottom-left", {0.0f, 0.0f}, 1.0f, {370, 505}, true, {200, 50}},
    {"scaled to nothing", {0.5f, 0.5f}, 0.0f, {270, 480}, false, {-1, -1}},
};

class LocalPointTest : public UiTest, public ::testing::WithParamInterface<LocalPointCase> {};

// The offset from the pivot in pixels is divided by the canvas scale and by the row's own. For the
// right edge (370 - 270) / 0.5 = 200, and at scale 2 the same point gives 100. In the bottom-left
// case the pivot itself sits at the screen centre, so (370, 505) gives (200, 50). A scale of zero
// cannot be undone, so the conversion reports false.
TEST_P(LocalPointTest, ScreenPointMapsIntoTheRectangleAroundItsPivot) {
    const LocalPointCase& c = GetParam();
    engine.eventSystem().SetScreenSize({540, 960});
    GameObject& row =
        AddElement("Stars", AddCanvas("Canvas"), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}, c.pivot});
    row.transform().SetLocalScale(Vector3(c.scale));
    // A value that no successful case expects: finding it again after the failed conversion shows
    // that the output was left alone.
    Vector2 local{-1, -1};
    EXPECT_EQ(RectTransformUtility::ScreenPointToLocalPointInRectangle(*row.GetComponent<RectTransform>(),
                                                                       c.screenPoint, nullptr, local),
              c.converts);
    EXPECT_TRUE(Near(local, c.local));
}

INSTANTIATE_TEST_SUITE_P(Points, LocalPointTest, ::testing::ValuesIn(kLocalPointCases),
                         [](const auto& info) { return TestName(info.param.what); });

// --- input field ---

class InputFieldTest : public TouchSceneTest {
protected:
    // Puts a field of 800 x 120 around (540, 1160), clear of the button and of kElsewhere. The
    // field carries no probe, so tapping it leaves no pointer entries, and the separate form
    // object records 1 for a change of text and 2 for the end of an edit.
    void SetUp() override {
        TouchSceneTest::SetUp();
        GameObject& fieldObject = AddImage("Field", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {800, 120}});
        field = fieldObject.AddComponent<InputField>();
        shown = AddElement("Shown", fieldObject, kFullScreen).AddComponent<Text>();
        placeholder = AddElement("Placeholder", fieldObject, kFullScreen).AddComponent<Text>();
        GameObject& form = engine.CreateGameObject("Form");
        form.AddComponent<UiProbe>();
        field->characterLimit = 5;
        // The field writes to these two texts: it shows the typed text in the first and switches
        // the second off as soon as there is any.
        field->textComponent = RefTo(shown);
        field->placeholder = RefTo(placeholder);
        field->onValueChanged.push_back(Binding{RefTo(&form), "UiProbe", "Record", 1});
        field->onEndEdit.push_back(Binding{RefTo(&form), "UiProbe", "Record", 2});
    }

    static constexpr Vector2 kOnField{540, 1160};

    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;
};

// Text sent to a field without focus is dropped. A press gives the focus and also makes the field
// the selected object. Two characters added in one call count as one change.
TEST_F(InputFieldTest, TypingNeedsFocusFromAPress) {
    field->AppendText("hi");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled);

    Tap(kOnField);
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(engine.eventSystem().currentSelectedGameObject(), &field->gameObject());
    field->AppendText("hi");
    EXPECT_EQ(field->text(), "hi");
    EXPECT_EQ(shown->text, "hi");
    EXPECT_FALSE(placeholder->enabled);
    EXPECT_THAT(Journal(), ElementsAre("Form:1"));
}

// The limit of 5 counts characters, not bytes: the accented letter takes two bytes, so the kept
// text is six bytes long. Cutting by bytes could leave half a letter behind.
TEST_F(InputFieldTest, LimitCountsCharactersAndNeverSplitsOne) {
    Tap(kOnField);
    field->AppendText("h\xC3\xA9llo!");  // "héllo!": six characters, seven bytes
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    field->AppendText("x");
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    // Only calls that alter the text are reported: the first, shortened append is, the rejected
    // one is not.
    EXPECT_THAT(Journal(), ElementsAre("Form:1")) << "a keystroke past the limit changes nothing";

    field->SetText("h\xC3\xA9");
    // Removes the whole accented letter, both its bytes, in one step.
    field->Backspace();
    EXPECT_EQ(field->text(), "h");
    field->Backspace();
    // One Backspace more than there are letters: on an empty text it must do nothing.
    field->Backspace();
    EXPECT_EQ(shown->text, "");
    EXPECT_TRUE(placeholder->enabled);
}

// Losing the focus reports the end of the edit in the same tick, after the pointer callbacks.
// Another frame must not report it again, and text sent afterwards is ignored.
TEST_F(InputFieldTest, PressElsewhereEndsTheEditOnce) {
    Tap(kOnField);
    field->AppendText("ok");
    // Drops the entry made by typing, so that the lists below start with the tap elsewhere.
    Journal().clear();
    Tap(kElsewhere);
    EXPECT_FALSE(field->isFocused());
    EXPECT_THAT(Journal(), ElementsAre("down TouchArea", "up TouchArea", "Form:2"));
    engine.Tick(kFrame);
    field->AppendText("more");
    EXPECT_EQ(field->text(), "ok");
    EXPECT_THAT(Journal(), ElementsAre("down TouchArea", "up TouchArea", "Form:2"));
}

}  // namespace
}  // namespace engine
