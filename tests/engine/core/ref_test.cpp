// Ref<T> and Destroy: a destroyed thing is there until the end of its frame and missing after.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::AddRecorder;
using testing::CallLog;
using testing::CallsOf;
using ::testing::ElementsAre;
using testing::Recorder;

// Drives an engine by hand, one Tick per frame, and checks when destroyed things stop being
// reachable. The tests that destroy something do so between ticks or from inside a callback, then
// tick to let the removal happen at the end of that frame. From then on the plain references to
// the removed things dangle, so the checks go through Ref handles, lookups on survivors and the
// call log. At this step length a tick runs FixedUpdate once, which the exact log comparisons rely
// on.
constexpr float kFrame = 0.02f;

class Refs : public ::testing::Test {
protected:
    // Declared before the engine so that it is destroyed after it: recorders still alive at
    // teardown write "freed" into this log from their destructors.
    CallLog log;
    Engine engine;
};

TEST_F(Refs, EmptyRefsReadMissing) {
    Ref<GameObject> none;
    Ref<Component> null = nullptr;
    EXPECT_FALSE(none);
    EXPECT_FALSE(null);
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_FALSE(RefTo<GameObject>(nullptr));
    // The cast gives RefTo a type to deduce from, since a bare nullptr has none.
    EXPECT_FALSE(RefTo(static_cast<Transform*>(nullptr)));
}

TEST_F(Refs, PointAtTheirTargetAndCompareByIt) {
    GameObject& object = engine.CreateGameObject("A");
    Recorder& recorder = AddRecorder(object, log, "A");
    Ref<Recorder> exact = RefTo(&recorder);
    // A ref to a derived component converts to a ref to its base and keeps the same target.
    Ref<Component> base = exact;
    Ref<Transform> transform = RefTo(&object.transform());
    EXPECT_EQ(exact.get(), &recorder);
    EXPECT_EQ(base.get(), &recorder);
    EXPECT_EQ(exact->label(), "A");
    EXPECT_TRUE(base == RefTo<Component>(&recorder));
    EXPECT_TRUE(base == &recorder);
    EXPECT_FALSE(RefTo(&object) == RefTo(&engine.CreateGameObject("B")));
    EXPECT_EQ(&transform->gameObject(), &object);
}

TEST_F(Refs, DestroyedObjectReadsMissingFromTheEndOfItsFrame) {
    GameObject& parent = engine.CreateGameObject("Parent");
    Recorder& parentRecorder = AddRecorder(parent, log, "Parent");
    GameObject& child = engine.CreateGameObject("Child", &parent.transform());
    Recorder& childRecorder = AddRecorder(child, log, "Child");
    GameObject& bystander = engine.CreateGameObject("Bystander");
    Recorder& watcher = AddRecorder(bystander, log, "Watcher");
    // Gets Awake and Start over with, so that the next tick logs per-frame callbacks only.
    engine.Tick(kFrame);

    Ref<GameObject> parentRef = RefTo(&parent), childRef = RefTo(&child);
    Ref<Recorder> parentComponent = RefTo(&parentRecorder), childComponent = RefTo(&childRecorder);
    Ref<Transform> childTransform = RefTo(&child.transform());
    std::vector<bool> seenInLateUpdate;
    parentRecorder.onUpdate = [&](Recorder&) { engine.Destroy(parent); };
    // The state has to be sampled inside the frame, because by the time Tick returns the targets
    // are gone. LateUpdate comes after the Destroy made in Update and before the removal.
    watcher.onLateUpdate = [&](Recorder&) {
        seenInLateUpdate = {bool(parentRef),      bool(childRef),          bool(parentComponent), bool(childComponent),
                            bool(childTransform), parent.destroyPending(), child.destroyPending()};
    };
    log.clear();
    engine.Tick(kFrame);

    EXPECT_THAT(seenInLateUpdate, ElementsAre(true, true, true, true, true, true, true));
    // Only the refs are read here; `parent` and `child` no longer name live objects.
    for (bool present :
         {bool(parentRef), bool(childRef), bool(parentComponent), bool(childComponent), bool(childTransform)})
        EXPECT_FALSE(present);
    EXPECT_EQ(engine.Find("Parent"), nullptr);
    EXPECT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots().front().get(), &bystander);
    // Destroyed in Parent's Update: Child's Update is skipped, and both are freed after LateUpdate.
    EXPECT_THAT(log, ElementsAre("Parent.FixedUpdate", "Child.FixedUpdate", "Watcher.FixedUpdate", "Parent.Update",
                                 "Watcher.Update", "Watcher.LateUpdate", "Parent.freed", "Child.freed"));
}

TEST_F(Refs, DestroyedComponentGoesAloneAndItsObjectStays) {
    GameObject& object = engine.CreateGameObject("A");
    Recorder& doomed = AddRecorder(object, log, "Doomed");
    AddRecorder(object, log, "Kept");
    Ref<Recorder> doomedRef = RefTo(&doomed);
    engine.Tick(kFrame);
    engine.Destroy(doomed);
    // Destroying the same component again while its removal is pending must do no harm.
    engine.Destroy(doomed);
    EXPECT_TRUE(doomedRef);
    engine.Tick(kFrame);
    EXPECT_FALSE(doomedRef);
    EXPECT_TRUE(RefTo(&object));
    ASSERT_EQ(object.components().size(), 1u);
    EXPECT_EQ(object.GetComponent<Recorder>()->label(), "Kept");
    EXPECT_EQ(CallsOf(log, "Doomed").back(), "freed");
    // Two ticks give Awake and Start once and the per-frame trio twice, so losing its neighbour
    // cost this component no callback.
    EXPECT_THAT(CallsOf(log, "Kept"), ElementsAre("Awake", "Start", "FixedUpdate", "Update", "LateUpdate",
                                                  "FixedUpdate", "Update", "LateUpdate"));
}

TEST_F(Refs, DestroyedChildLeavesItsParentWhole) {
    GameObject& parent = engine.CreateGameObject("Parent");
    GameObject& child = engine.CreateGameObject("Child", &parent.transform());
    engine.CreateGameObject("Grandchild", &child.transform());
    engine.CreateGameObject("Sibling", &parent.transform());
    Ref<GameObject> grandchild = RefTo(engine.FindByPath("Parent/Child/Grandchild"));
    engine.Destroy(child);
    engine.Tick(kFrame);
    EXPECT_FALSE(grandchild);
    // Stops the test before GetChild(0) if the count is wrong.
    ASSERT_EQ(parent.transform().childCount(), 1u);
    EXPECT_EQ(parent.transform().GetChild(0).gameObject().name(), "Sibling");
}

TEST_F(Refs, ComponentAddedToADyingObjectDiesWithIt) {
    GameObject& object = engine.CreateGameObject("A");
    engine.Tick(kFrame);
    engine.Destroy(object);
    // The object still exists until the end of the next tick, so adding to it works, but the
    // newcomer shares its end.
    Recorder& late = AddRecorder(object, log, "Late");
    Ref<Recorder> lateRef = RefTo(&late);
    engine.Tick(kFrame);
    EXPECT_FALSE(lateRef);
    EXPECT_EQ(CallsOf(log, "Late").back(), "freed");
    // One more frame, to show that the engine no longer reaches for what it freed.
    engine.Tick(kFrame);
}

TEST_F(Refs, ObjectMovedUnderADyingParentDiesWithIt) {
    GameObject& dying = engine.CreateGameObject("Dying");
    GameObject& mover = engine.CreateGameObject("Mover");
    AddRecorder(mover, log, "Mover");
    GameObject& madeUnder = engine.CreateGameObject("MadeUnder", &dying.transform());
    engine.Tick(kFrame);
    engine.Destroy(dying);
    // Covers the second of three ways to be under the dying parent: made there before the Destroy,
    // moved there after it, and made there after it. All three must go in the same frame.
    mover.transform().SetParent(&dying.transform());
    Ref<GameObject> moverRef = RefTo(&mover), madeRef = RefTo(&madeUnder);
    GameObject& lateChild = engine.CreateGameObject("LateChild", &dying.transform());
    Ref<GameObject> lateRef = RefTo(&lateChild);
    engine.Tick(kFrame);
    EXPECT_FALSE(moverRef);
    EXPECT_FALSE(madeRef);
    EXPECT_FALSE(lateRef);
    // Mover began as a root, so an empty list also shows that it was not left behind there.
    EXPECT_TRUE(engine.roots().empty());
    EXPECT_EQ(CallsOf(log, "Mover").back(), "freed");
    engine.Tick(kFrame);
}

}  // namespace
}  // namespace engine
