/*
 * Exercises the SDL mixer backend through its public calls, using a dummy audio driver so that
 * clips advance in real time without hardware. The fixture sets the driver variable first and then
 * opens a backend for the test, which is skipped when that fails. The tests hold on to the voice
 * ids that Play returns and hand them to IsPlaying and Stop, which shows how ids behave after a
 * voice ends and its channel is taken again. The last test stands outside the fixture because it
 * needs Open to fail.
 */
#include "app/desktop/mixer_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "engine/core/log.h"

namespace {

using desktop::MixerAudio;
using engine::kNoVoice;

// Sets an environment variable for the life of the scope.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid afterwards.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    // A variable that was not set before is removed again, not left as an empty string, since
    // programs can tell the two apart.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time when it is destroyed, so copying is ruled
    // out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the scope; the string literals used here
    // do.
    const char* name_;
    // Empty means that the variable did not exist, which differs from existing with an empty
    // value.
    std::optional<std::string> old_;
};

engine::AudioClip Clip(const std::string& file) {
    engine::AudioClip clip;
    clip.name = file;
    clip.file = file;
    return clip;
}

// Punch.wav lasts about a quarter of a second.
const engine::AudioClip kPunch = Clip("Sounds/Punch.wav");

// SDL's dummy driver mixes in real time with no sound card.
class MixerAudioTest : public ::testing::Test {
protected:
    // The capture lets the skip message quote the first line that Open logged. A skip here also
    // keeps the test body from running with a null audio_.
    void SetUp() override {
        engine::LogCapture log;
        audio_ = MixerAudio::Open(GK_SOURCE_DIR "/content");
        if (!audio_)
            GTEST_SKIP() << "SDL's dummy audio driver does not open here: "
                         << (log.lines().empty() ? "no reason logged" : log.lines()[0].text);
    }

    // Waits up to 3 s for the voice to end by itself.
    [[nodiscard]] bool EndsByItself(engine::VoiceId voice) const {
        // At 10 ms a poll, a clip of a quarter of a second ends after about 25 of the 300 polls.
        for (int i = 0; i < 300 && audio_->IsPlaying(voice); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Asking once more turns a timeout into false, so a voice that never ends fails the test
        // instead of hanging it.
        return !audio_->IsPlaying(voice);
    }

    // Must stay above audio_: members are destroyed in reverse order, so the backend is gone
    // before the variable is restored.
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<engine::AudioBackend> audio_;
};

TEST_F(MixerAudioTest, AClipPlaysUntilStopped) {
    auto voice = audio_->Play(kPunch, 1.0f, 1.0f, false);
    ASSERT_NE(voice, kNoVoice);
    EXPECT_TRUE(audio_->IsPlaying(voice));
    audio_->Stop(voice);
    EXPECT_FALSE(audio_->IsPlaying(voice));
    audio_->Stop(voice);  // a voice that is no longer playing is ignored
    EXPECT_FALSE(audio_->IsPlaying(kNoVoice));
}

TEST_F(MixerAudioTest, AClipEndsByItselfButALoopPlaysOn) {
    auto once = audio_->Play(kPunch, 1.0f, 1.0f, false);
    auto looped = audio_->Play(kPunch, 0.5f, 1.0f, true);
    ASSERT_NE(once, kNoVoice);
    ASSERT_NE(looped, kNoVoice);
    EXPECT_TRUE(EndsByItself(once));
    // With the wait for the single play, the loop has now run for about 0.55 s, twice the clip's
    // length, so a voice that did not repeat would have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(audio_->IsPlaying(looped));
}

TEST_F(MixerAudioTest, PitchZeroHoldsTheVoiceStillUntilStopped) {
    auto held = audio_->Play(kPunch, 1.0f, 0.0f, false);
    ASSERT_NE(held, kNoVoice);
    // Twice the clip's length: at pitch 1 the voice would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(audio_->IsPlaying(held));
    audio_->Stop(held);
    EXPECT_FALSE(audio_->IsPlaying(held));
}

TEST_F(MixerAudioTest, AStaleIdDoesNotTouchTheVoiceThatReusedItsChannel) {
    auto old = audio_->Play(kPunch, 1.0f, 1.0f, true);
    ASSERT_NE(old, kNoVoice);
    audio_->Stop(old);
    auto current = audio_->Play(kPunch, 1.0f, 1.0f, true);  // takes the channel the old voice left
    ASSERT_NE(current, kNoVoice);
    EXPECT_NE(current, old);
    EXPECT_FALSE(audio_->IsPlaying(old));
    audio_->Stop(old);
    EXPECT_TRUE(audio_->IsPlaying(current));

    // The same rule for a voice that ended by itself instead of through Stop: its id must not stop
    // the looped voice started after it.
    auto ended = audio_->Play(kPunch, 1.0f, 1.0f, false);
    ASSERT_TRUE(EndsByItself(ended));
    auto next = audio_->Play(kPunch, 1.0f, 1.0f, true);
    audio_->Stop(ended);
    EXPECT_TRUE(audio_->IsPlaying(next));
}

TEST_F(MixerAudioTest, WhenEveryChannelIsBusyPlayGivesNoVoiceUntilOneIsFree) {
    std::set<engine::VoiceId> voices;
    // Looped voices cannot end during the test, so the channels stay busy. The set drops
    // duplicates, so a full-sized set proves that the ids differ; kNoVoice would count as one
    // entry and is therefore checked separately.
    for (int i = 0; i < MixerAudio::kChannels; ++i) voices.insert(audio_->Play(kPunch, 1.0f, 1.0f, true));
    EXPECT_EQ(voices.size(), static_cast<std::size_t>(MixerAudio::kChannels));
    EXPECT_EQ(voices.count(kNoVoice), 0u);
    EXPECT_EQ(audio_->Play(kPunch, 1.0f, 1.0f, true), kNoVoice);

    audio_->Stop(*voices.begin());
    auto again = audio_->Play(kPunch, 1.0f, 1.0f, true);
    EXPECT_NE(again, kNoVoice);
    // The set still holds the id just stopped, so this also proves that the freed id is not handed
    // out again.
    EXPECT_EQ(voices.count(again), 0u);
}

TEST_F(MixerAudioTest, AFileThatCannotLoadGivesNoVoiceAndOneWarningNamingIt) {
    engine::LogCapture log;
    const auto missing = Clip("Sounds/NoSuchSound.wav");
    EXPECT_EQ(audio_->Play(missing, 1.0f, 1.0f, false), kNoVoice);
    // The second attempt must fail too but add no second warning, hence the single line expected
    // below.
    EXPECT_EQ(audio_->Play(missing, 1.0f, 1.0f, true), kNoVoice);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("Sounds/NoSuchSound.wav"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(audio_->Play(kPunch, 1.0f, 1.0f, false), kNoVoice);  // other clips still play
}

TEST_F(MixerAudioTest, EveryPlayGetsAFreshId) {
    std::set<engine::VoiceId> seen;
    // Three times as many plays as there are channels forces channels to be reused, while the Stop
    // in each round keeps one free.
    for (int i = 0; i < 3 * MixerAudio::kChannels; ++i) {
        auto voice = audio_->Play(kPunch, 1.0f, 1.0f, false);
        ASSERT_NE(voice, kNoVoice);
        EXPECT_TRUE(seen.insert(voice).second) << voice;
        audio_->Stop(voice);
    }
}

TEST(MixerAudioOpen, WithNoAudioDeviceLogsWhyAndGivesNothing) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::LogCapture log;
    EXPECT_EQ(MixerAudio::Open(GK_SOURCE_DIR "/content"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The reason inside the brackets is SDL's to word, so only the text around it is compared.
    EXPECT_EQ(log.lines()[0].text.rfind("Sound: no audio device (", 0), 0u) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("); playing silently"), std::string::npos) << log.lines()[0].text;
}

}  // namespace
