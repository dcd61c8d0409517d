// Bindings: read from content, they call a named method of a component found by type name on
// their target; a binding that cannot be carried out logs why and calls nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/binding.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_probes.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks Invoke from two sides: bindings read from the Kinds template must reach the method they
// name, and bindings built by hand must fail with one exact log line and no call. What a call did
// is read from the target's hit counter, and why one was refused from the captured log. The log is
// declared after the engine, so it starts capturing once the engine is constructed and is
// destroyed before it.
class ContentBinding : public ::testing::Test {
protected:
    Engine engine{ContentConfig(FixtureContentDir())};
    LogCapture log;
};

TEST_F(ContentBinding, ContentBindingsCallTheirMethods) {
    auto kinds = engine.resources().LoadPrefab("Kinds");
    ASSERT_NE(kinds, nullptr);
    GameObject& root = *engine.Instantiate(*kinds, Vector3{0.0f}, Identity());
    const auto& probe = *root.GetComponent<ContentProbe>();
    auto& arm = *root.transform().GetChild(0).gameObject().GetComponent<ContentDerived>();
    ASSERT_EQ(probe.onHit.size(), 2u);
    EXPECT_EQ(probe.onHit[0].target.get(), &arm.gameObject());
    EXPECT_EQ(probe.onHit[0].argument, 3);
    // A binding without an argument reads as nullopt, not as 0, which keeps it apart from one that
    // passes 0.
    EXPECT_EQ(probe.onHit[1].argument, std::nullopt);

    Invoke(probe.onHit[0]);  // named by its base type, with an argument
    // The template sets hits to 2; the first call adds its argument 3, which makes 5, and the
    // second adds 1, which makes 6.
    EXPECT_EQ(arm.hits, 2 + 3);
    Invoke(probe.onHit[1]);  // named by its own type, a method of the base
    EXPECT_EQ(arm.hits, 2 + 3 + 1);
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST_F(ContentBinding, ABindingThatCannotBeCarriedOutLogsWhyAndCallsNothing) {
    GameObject& button = engine.CreateGameObject("Button");
    auto* target = button.AddComponent<ContentTarget>();
    GameObject& plain = engine.CreateGameObject("Plain");
    struct Case {
        Binding binding;
        std::string error;
    };
    const Case cases[] = {
        {{RefTo(&button), "ContentTarget", "Jump", std::nullopt},
         "Binding ContentTarget.Jump: no method \"Jump\" on ContentTarget"},
        {{RefTo(&button), "ContentTarget", "HitBy", std::nullopt},
         "Binding ContentTarget.HitBy: the method needs an int argument"},
        {{RefTo(&button), "ContentTarget", "Hit", 4}, "Binding ContentTarget.Hit: the method takes no argument"},
        {{RefTo(&plain), "ContentTarget", "Hit", std::nullopt},
         "Binding ContentTarget.Hit: no ContentTarget on \"Plain\""},
        {{RefTo(&button), "Nope", "Hit", std::nullopt}, "Binding Nope.Hit: no Nope on \"Button\""},
        {{{}, "ContentTarget", "Hit", std::nullopt}, "Binding ContentTarget.Hit: its target object is missing"},
    };
    for (const Case& c : cases) {
        // Lines of earlier cases would otherwise remain, and the one-element match below would
        // fail from the second case on.
        log.Clear();
        Invoke(c.binding);
        EXPECT_THAT(log.Texts(), ElementsAre(c.error));
    }
    EXPECT_EQ(target->hits, 0);
}

TEST_F(ContentBinding, ABindingToADestroyedTargetCallsNothing) {
    GameObject& button = engine.CreateGameObject("Button");
    button.AddComponent<ContentTarget>();
    // Bound while the target is alive, so the reference was good once; after the destroy and one
    // frame it must give the same line as the empty reference in the test above.
    const Binding binding{RefTo(&button), "ContentTarget", "Hit", std::nullopt};
    engine.Destroy(button);
    engine.Tick(1.0f / 60.0f);
    Invoke(binding);
    EXPECT_THAT(log.Texts(), ElementsAre("Binding ContentTarget.Hit: its target object is missing"));
}

}  // namespace
}  // namespace engine::testing
