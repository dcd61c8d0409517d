// Delayed calls by method name, through the registry of the component's type.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Its named methods record their name and the frame they ran in, so a test can check order and
// timing together.
class InvokeTarget : public Component {
public:
    std::vector<std::string> calls;
    void Disappear() { calls.push_back("Disappear@" + std::to_string(engine().time().frameCount)); }
    void Appear() { calls.push_back("Appear@" + std::to_string(engine().time().frameCount)); }
    void Again() {
        calls.push_back("Again@" + std::to_string(engine().time().frameCount));
        // Asks for itself again with no delay. If such a call joined the phase already running,
        // the frame would never end.
        Invoke("Again", 0.0f);
    }
    void Update() override { calls.push_back("Update"); }
    static void Describe(TypeBuilder<InvokeTarget>& type) {
        type.Method("Disappear", &InvokeTarget::Disappear).Method("Appear", &InvokeTarget::Appear);
        type.Method("Again", &InvokeTarget::Again);
    }
};
GK_REGISTER_COMPONENT(InvokeTarget);

// Inherits its named methods from InvokeTarget's description.
class DerivedInvokeTarget : public InvokeTarget {
public:
    static void Describe(TypeBuilder<DerivedInvokeTarget>& type) { type.Base<InvokeTarget>(); }
};
GK_REGISTER_COMPONENT(DerivedInvokeTarget);

class Invokes : public ::testing::Test {
protected:
    // Uses up one frame to start the component and clears what it logged, so the first tick in a
    // test is frame 2. A second Make also ticks the targets made earlier.
    template <class T = InvokeTarget>
    T& Make(const std::string& name = "Target") {
        T* target = engine.CreateGameObject(name).AddComponent<T>();
        engine.Tick(kFrame);  // started
        target->calls.clear();
        return *target;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
};

TEST_F(Invokes, RunInTheFirstFrameAtOrAfterTheDelayAfterTheUpdates) {
    InvokeTarget& target = Make();  // frame 1
    target.Invoke("Disappear", 2.0f);
    for (int i = 0; i < 120; ++i) engine.Tick(kFrame);  // frames 2 to 121
    // Asked at 1/60 s, due at 2 + 1/60 s: frame 121, after its update, once.
    ASSERT_EQ(target.calls.size(), 121u);
    EXPECT_EQ(target.calls[119], "Update");
    EXPECT_EQ(target.calls[120], "Disappear@121");
    // One more frame shows that the call does not repeat.
    engine.Tick(kFrame);
    EXPECT_EQ(target.calls.back(), "Update");
}

TEST_F(Invokes, ZeroDelayRunsLaterInTheSameFrame) {
    InvokeTarget& target = Make();
    target.Invoke("Appear", 0.0f);
    // Even with no delay, Invoke itself runs nothing.
    EXPECT_THAT(target.calls, IsEmpty());
    engine.Tick(kFrame);
    EXPECT_THAT(target.calls, ElementsAre("Update", "Appear@2"));
}

TEST_F(Invokes, DueCallsRunInDueOrderThenAskingOrder) {
    InvokeTarget& target = Make();
    target.Invoke("Disappear", 0.05f);
    target.Invoke("Appear", 0.01f);
    target.Invoke("Disappear", 0.01f);
    // One 0.1 s frame makes all three due together. The two 0.01 s calls come first, in the order
    // asked, and the 0.05 s call last although it was asked first.
    engine.Tick(0.1f);
    EXPECT_THAT(target.calls, ElementsAre("Update", "Appear@2", "Disappear@2", "Disappear@2"));
}

TEST_F(Invokes, ACallAskedDuringTheCallPhaseWaitsForTheNextFrame) {
    InvokeTarget& target = Make();
    target.Invoke("Again", 0.0f);
    engine.Tick(kFrame);
    engine.Tick(kFrame);
    EXPECT_THAT(target.calls, ElementsAre("Update", "Again@2", "Update", "Again@3"));
}

TEST_F(Invokes, CancelInvokeDropsEveryPendingCallOfThatComponent) {
    InvokeTarget& target = Make("A");
    InvokeTarget& other = Make("B");
    target.Invoke("Disappear", 0.1f);
    target.Invoke("Appear", 0.2f);
    other.Invoke("Appear", 0.1f);
    engine.Tick(kFrame);
    target.CancelInvoke();
    // A was made in frame 1 and B in frame 2, so the calls are asked at 2/60 s. B's 0.1 s is six
    // frames, which gives frame 8. Twenty more frames also pass the 0.2 s of A's second call.
    for (int i = 0; i < 20; ++i) engine.Tick(kFrame);
    EXPECT_THAT(target.calls, ::testing::Each("Update"));
    EXPECT_THAT(other.calls, ::testing::Contains("Appear@8"));
}

TEST_F(Invokes, NoCallReachesADestroyedComponent) {
    InvokeTarget& target = Make();
    target.Invoke("Disappear", 0.0f);
    engine.Destroy(target);
    // Only the log is checked: target must not be read once a tick has freed it.
    LogCapture capture;
    engine.Tick(kFrame);
    engine.Tick(kFrame);
    EXPECT_THAT(capture.lines(), IsEmpty());
}

TEST_F(Invokes, MethodsOfTheBaseTypeCanBeInvoked) {
    auto& target = Make<DerivedInvokeTarget>();
    target.Invoke("Appear", 0.0f);
    engine.Tick(kFrame);
    EXPECT_THAT(target.calls, ElementsAre("Update", "Appear@2"));
}

TEST_F(Invokes, AnUnknownMethodIsReportedByName) {
    InvokeTarget& target = Make();
    target.Invoke("Vanish", 0.0f);
    // Opened after Invoke, so the message has to come when the call is due, not when it is asked
    // for.
    LogCapture capture;
    engine.Tick(kFrame);
    EXPECT_TRUE(capture.Contains("Invoke: no method \"Vanish\" on InvokeTarget"));
    EXPECT_THAT(target.calls, ElementsAre("Update"));
}

}  // namespace
}  // namespace engine
