/*
 * Checks how audio sources start, stop and outlast their clips, without any sound being made. A
 * source passes its clip and settings to the engine's audio backend, gets a voice back and asks
 * the backend whether that voice still plays. The silent backend answers from the clock, so in the
 * engine tests it is the ticks that bring a clip to its end. A recording backend wraps the silent
 * one to show what reaches it, and has to be installed before the source under test is made. The
 * last tests drive the silent backend alone by setting a clock by hand.
 */
#include "engine/audio/audio.h"

#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/load_context.h"
#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A clip with a name and a length but no samples, which is enough because the silent backend goes
// by length alone.
std::shared_ptr<AudioClip> Clip(float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Punch";
    clip->length = length;
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    // A source set up the way a scene load does: fields first, then the creation step.
    AudioSource& Source(std::shared_ptr<AudioClip> clip, bool playOnAwake) {
        // The batch holds back the creation step until it ends. Without it the source would wake
        // up before its clip and playOnAwake were set.
        engine.BeginCreationBatch();
        auto* source = engine.CreateGameObject("Speaker").AddComponent<AudioSource>();
        source->clip = std::move(clip);
        source->playOnAwake = playOnAwake;
        engine.EndCreationBatch();
        // The engine keeps the source, so the reference is good until its object is destroyed.
        return *source;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(0.1f);
    }

    Engine engine;
};

// No frame passes here: the source plays, or does not, as soon as the creation batch has ended.
TEST_F(AudioTest, PlayOnAwakeStartsTheClipAtCreation) {
    EXPECT_TRUE(Source(Clip(1.0f), true).isPlaying());
    EXPECT_FALSE(Source(Clip(1.0f), false).isPlaying());
}

TEST_F(AudioTest, PlayAndStop) {
    AudioSource& source = Source(Clip(1.0f), false);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    Step(3);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.Stop();  // stopping a stopped source is harmless
    EXPECT_FALSE(source.isPlaying());
}

// A clip lasts its length divided by the size of its pitch, and each case counts how many whole
// frames fit before that end.
struct LengthCase {
    float length;
    float pitch;
    int framesPlaying;  // frames of 0.1 s after which it still plays; one more ends it
};
// GoogleTest finds this by its name and uses it to show the case in a failure message.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.length << " s at pitch " << c.pitch; }

class AudioLength : public AudioTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AudioLength, SilentBackendEndsTheClipAfterItsLengthAtItsPitch) {
    AudioSource& source = Source(Clip(GetParam().length), false);
    source.pitch = GetParam().pitch;
    // Time moves on before the start, so the end must be counted from Play and not from the
    // clock's zero.
    Step(1);
    source.Play();
    // May be zero frames, as for the clip of 0.1 s; then the source is checked straight after
    // Play.
    Step(GetParam().framesPlaying);
    EXPECT_TRUE(source.isPlaying());
    Step(1);
    EXPECT_FALSE(source.isPlaying());
}

// At pitch 2 the clip of 0.5 s takes 0.25 s, so it plays at 0.2 s and is over at 0.3 s. At pitch
// 0.5 it takes 1 s, so the tenth frame ends it. A pitch of -1 takes as long as a pitch of 1.
INSTANTIATE_TEST_SUITE_P(AudioSource, AudioLength,
                         ::testing::Values(LengthCase{0.5f, 1.0f, 4}, LengthCase{0.5f, 2.0f, 2},
                                           LengthCase{0.5f, 0.5f, 9}, LengthCase{0.5f, -1.0f, 4},
                                           LengthCase{0.1f, 1.0f, 0}));

TEST_F(AudioTest, LoopingSourceStaysPlayingUntilStopped) {
    AudioSource& source = Source(Clip(0.3f), false);
    source.loop = true;
    source.Play();
    // Fifty frames are 5 s, more than sixteen times the length of the clip.
    Step(50);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, PlayingAgainRestartsFromTheStart) {
    AudioSource& source = Source(Clip(0.5f), true);
    Step(4);
    source.Play();
    Step(4);
    EXPECT_TRUE(source.isPlaying()) << "0.8 s after the first start, 0.4 s after the second";
    // One more frame makes 0.5 s since the second start, which is the full length of the clip.
    Step(1);
    EXPECT_FALSE(source.isPlaying());
}

// A missing clip is no error, neither at creation nor when Play is called.
TEST_F(AudioTest, SourceWithoutAClipPlaysNothing) {
    AudioSource& source = Source(nullptr, true);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, DisabledSourceRefusesToPlay) {
    AudioSource& source = Source(Clip(1.0f), false);
    source.enabled = false;
    // Capturing starts after the source is made, so the one line expected below must come from
    // Play.
    LogCapture log;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Can not play a disabled audio source"});
}

TEST_F(AudioTest, DisabledSourcePlaysNothingOnAwakeAndSaysNothing) {
    LogCapture log;
    // Done by hand because the source has to be disabled before the batch ends, and Source only
    // hands it over afterwards.
    engine.BeginCreationBatch();
    auto* source = engine.CreateGameObject("Speaker").AddComponent<AudioSource>();
    source->clip = Clip(1.0f);
    source->enabled = false;
    engine.EndCreationBatch();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.lines().empty());
}

// Records what reaches the backend and keeps time like the silent one.
class RecordingBackend final : public AudioBackend {
public:
    // Holds the clip's name as a copy, so a recorded call does not depend on the clip staying
    // alive.
    struct Call {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
    };
    // Takes the engine's clock, so the voices of the wrapped backend end with the engine's ticks.
    explicit RecordingBackend(const Time& clock) : silent_(clock) {}

    // The voice ids come from the silent backend and are passed on unchanged, so a later Stop or
    // IsPlaying finds the same voice there.
    VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override {
        plays.push_back({clip.name, volume, pitch, loop});
        return silent_.Play(clip, volume, pitch, loop);
    }
    void Stop(VoiceId voice) override {
        stops.push_back(voice);
        silent_.Stop(voice);
    }
    bool IsPlaying(VoiceId voice) const override { return silent_.IsPlaying(voice); }

    std::vector<Call> plays;
    std::vector<VoiceId> stops;

private:
    SilentAudioBackend silent_;
};

TEST_F(AudioTest, SourceHandsItsSettingsToTheInstalledBackend) {
    auto owned = std::make_unique<RecordingBackend>(engine.time());
    // The reference is taken before the pointer is moved away. The engine owns the backend from
    // then on, so the reference is good only while that backend stays installed.
    RecordingBackend& backend = *owned;
    engine.SetAudioBackend(std::move(owned));

    AudioSource& source = Source(Clip(1.0f), false);
    source.volume = 0.4f;
    source.pitch = 1.5f;
    source.loop = true;
    source.Play();
    // Muting shows in the volume handed over by the next Play: the source's own volume is still
    // 0.4, but the backend gets 0.
    source.mute = true;
    source.Play();

    ASSERT_EQ(backend.plays.size(), 2u);
    EXPECT_EQ(backend.plays[0].clip, "Punch");
    EXPECT_FLOAT_EQ(backend.plays[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(backend.plays[0].pitch, 1.5f);
    EXPECT_TRUE(backend.plays[0].loop);
    EXPECT_FLOAT_EQ(backend.plays[1].volume, 0.0f) << "muted";
    EXPECT_EQ(backend.stops.size(), 1u) << "the restart cut off the first voice";
    EXPECT_TRUE(source.isPlaying()) << "a muted source still plays";
}

TEST_F(AudioTest, DestroyingASourceStopsItsVoice) {
    auto owned = std::make_unique<RecordingBackend>(engine.time());
    RecordingBackend& backend = *owned;
    engine.SetAudioBackend(std::move(owned));

    // The clip lasts 10 s and only one frame is run, so the stop counted below must come from the
    // destroyed source and not from the clip's end.
    AudioSource& source = Source(Clip(10.0f), true);
    engine.Destroy(source.gameObject());
    EXPECT_TRUE(backend.stops.empty()) << "destroy is deferred to the end of the frame";
    Step(1);
    EXPECT_EQ(backend.stops.size(), 1u);
}

TEST_F(AudioTest, ResettingTheBackendPutsTheSilentOneBack) {
    // Null does not leave the engine without a backend; the source below still plays and still
    // ends after its 0.2 s.
    engine.SetAudioBackend(nullptr);
    AudioSource& source = Source(Clip(0.2f), true);
    EXPECT_TRUE(source.isPlaying());
    Step(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, ContentSetsEveryPropertyByItsName) {
    const TypeInfo* type = TypeRegistry::Global().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    // The component is made from its type alone, with no object around it, so reading and writing
    // fields must work without one.
    auto component = type->create();
    LoadContext ctx(engine.resources(), "content/Test.json");
    // Fractions such as 0.5 and 1.25 are exact in a float, so what is written back equals the JSON
    // value that was read.
    const nlohmann::json fields = {{"clip", nullptr}, {"playOnAwake", false}, {"loop", true}, {"volume", 0.5},
                                   {"pitch", 1.25},   {"priority", 64},       {"mute", true}};
    for (const auto& [name, value] : fields.items()) {
        const FieldInfo* field = type->FindField(name);
        ASSERT_NE(field, nullptr) << name;
        ASSERT_TRUE(field->read(*component, value, ctx)) << name;
        EXPECT_EQ(field->write(*component), value) << name;
    }
}

TEST_F(AudioTest, PlayAndStopCanBeCalledByName) {
    AudioSource& source = Source(Clip(5.0f), false);
    // A call by name is checked after one frame, even with a delay of 0. The clip lasts 5 s, so
    // only the second call can have ended it.
    source.Invoke("Play", 0.0f);
    Step(1);
    EXPECT_TRUE(source.isPlaying());
    source.Invoke("Stop", 0.0f);
    Step(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST(SilentAudioBackend, GivesFreshIdsAndIgnoresUnknownOnes) {
    Time clock;
    SilentAudioBackend backend(clock);
    AudioClip clip;
    clip.length = 1.0f;
    // A set drops duplicates, so five entries mean five different ids.
    std::set<VoiceId> ids;
    for (int i = 0; i < 5; ++i) ids.insert(backend.Play(clip, 1.0f, 1.0f, false));
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_FALSE(ids.contains(kNoVoice));

    EXPECT_FALSE(backend.IsPlaying(kNoVoice));
    EXPECT_FALSE(backend.IsPlaying(999));
    // Stopping an id that was never given out must leave the five real voices playing, which the
    // next line checks.
    backend.Stop(999);
    for (VoiceId id : ids) EXPECT_TRUE(backend.IsPlaying(id));
}

TEST(SilentAudioBackend, VoicesAreIndependent) {
    Time clock;
    SilentAudioBackend backend(clock);
    AudioClip shortClip;
    shortClip.length = 0.5f;
    AudioClip longClip;
    longClip.length = 2.0f;
    const VoiceId a = backend.Play(shortClip, 1.0f, 1.0f, false);
    const VoiceId b = backend.Play(longClip, 1.0f, 1.0f, false);
    const VoiceId c = backend.Play(longClip, 1.0f, 1.0f, false);
    backend.Stop(c);
    // The clock is set directly, with no engine to move it. At 1 s the clip of 0.5 s is over and
    // the one of 2 s still runs, while the third voice is silent only because it was stopped.
    clock.elapsed = 1.0;
    EXPECT_FALSE(backend.IsPlaying(a));
    EXPECT_TRUE(backend.IsPlaying(b));
    EXPECT_FALSE(backend.IsPlaying(c));
    // A pitch of 0 holds the clip still: it never ends by itself.
    const VoiceId held = backend.Play(shortClip, 1.0f, 0.0f, false);
    clock.elapsed = 1000.0;
    EXPECT_TRUE(backend.IsPlaying(held));
}

}  // namespace
}  // namespace engine
