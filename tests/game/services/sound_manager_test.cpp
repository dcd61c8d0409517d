/*
 * Checks the sound table's player without making a noise, by giving the engine a backend that only
 * records what it is asked to play. The first tests fill the table in code and compare the
 * recorded voices, the sources' state and the log. The content tests write a scene to a temporary
 * directory instead, to check how the table is read and how the first manager lives on through a
 * reload. The last test walks through the shipped clip's bytes itself, so its verdict does not
 * depend on the engine's loader.
 */
#include "game/services/sound_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/content/preferences.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/temp_content.h"

namespace game {
namespace {

using nlohmann::json;

const std::filesystem::path kShippedContent = std::filesystem::path(GK_SOURCE_DIR) / "content";

// Remembers every playing it is asked for; a voice plays until stopped.
class RecordingBackend final : public engine::AudioBackend {
public:
    // One call of Play. Entries stay after the voice is stopped, so the list is a history, while
    // playing_ holds only what sounds now.
    struct Playing {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        engine::VoiceId voice;
    };
    engine::VoiceId Play(const engine::AudioClip& clip, float volume, float pitch, bool loop) override {
        // Numbers start at 1 and are not reused, so a test can still ask about a voice that was
        // cut off earlier.
        const engine::VoiceId voice = next_++;
        plays.push_back({clip.name, volume, pitch, loop, voice});
        playing_.insert(voice);
        return voice;
    }
    // Stopping a voice twice, or one that was never started, changes nothing.
    void Stop(engine::VoiceId voice) override { playing_.erase(voice); }
    [[nodiscard]] bool IsPlaying(engine::VoiceId voice) const override { return playing_.contains(voice); }

    std::vector<Playing> plays;

private:
    std::set<engine::VoiceId> playing_;
    engine::VoiceId next_ = 1;
};

// Carries no samples: the recording backend needs only the name. The length does not end a playing
// either.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = 0.25f;
    return clip;
}

// The first name is the one PlaySound looks up, the second the one the backend records; keeping
// them different shows which entry was really played.
Sound Entry(const std::string& name, const std::string& clip) {
    Sound sound;
    sound.name = name;
    sound.clip = Clip(clip);
    return sound;
}

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        auto owned = std::make_unique<RecordingBackend>();
        // The engine takes ownership, so this plain pointer is good only as long as the engine
        // lives and the backend is not replaced.
        backend = owned.get();
        engine.SetAudioBackend(std::move(owned));
    }

    // Builds a manager as a scene would, with its table in place before it starts, and returns it
    // ready to play. Meant for the first manager of a test: a second one removes its own object
    // during the tick, and the returned reference would dangle.
    SoundManager& Create(std::vector<Sound> sounds) {
        engine::GameObject& object = engine.CreateGameObject("SoundManager");
        // The batch spans adding the component and filling its table, so that the manager does not
        // start with an empty one.
        engine.BeginCreationBatch();
        auto* manager = object.AddComponent<SoundManager>();
        manager->sounds = std::move(sounds);
        engine.EndCreationBatch();
        engine.Tick(1 / 60.f);  // start: the sources are made
        return *manager;
    }

    engine::Engine engine;
    RecordingBackend* backend = nullptr;
    // Declared after the engine, so messages from the engine's creation are not counted by the
    // tests that expect an empty log.
    engine::LogCapture log;
};

TEST_F(SoundManagerTest, StartGivesEveryEntryASourceOfItsOwnSetFromIt) {
    Sound loud = Entry("Punch", "punch-clip");
    loud.volume = 0.5f;
    loud.pitch = 1.25f;
    loud.priority = 7;
    loud.loop = true;
    loud.playOnAwake = true;
    SoundManager& manager = Create({loud, Entry("Coin", "coin-clip")});
    ASSERT_EQ(manager.sounds.size(), 2u);
    // The sources are reached through the table's entries, which the manager links to them at its
    // start; before the tick in Create they are not there.
    const engine::AudioSource* punch = manager.sounds[0].source.get();
    const engine::AudioSource* coin = manager.sounds[1].source.get();
    ASSERT_NE(punch, nullptr);
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(punch, coin);
    EXPECT_EQ(&punch->gameObject(), &manager.gameObject());
    EXPECT_EQ(manager.gameObject().GetComponents<engine::AudioSource>().size(), 2u);
    EXPECT_EQ(punch->clip, manager.sounds[0].clip);
    EXPECT_TRUE(punch->playOnAwake);
    EXPECT_TRUE(punch->loop);
    EXPECT_FLOAT_EQ(punch->volume, 0.5f);
    EXPECT_FLOAT_EQ(punch->pitch, 1.25f);
    EXPECT_EQ(punch->priority, 7);
    EXPECT_EQ(coin->clip->name, "coin-clip");
    EXPECT_FALSE(coin->loop);
    EXPECT_TRUE(backend->plays.empty()) << "a source made at run time is set up after its creation, so nothing plays";
}

struct SwitchCase {
    const char* name;
    // Absent and zero are separate cases: a player who never touched the switch hears sounds, and
    // only a stored 0 silences them.
    std::optional<int> sound;  // the "sound" preference; nullopt: never stored
    bool plays;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SoundSwitchTest : public SoundManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchTest, PunchPlaysUnlessSoundIsZero) {
    // The key is written only when the case has a value, so the Absent case really runs without
    // it.
    if (GetParam().sound) engine.preferences().SetInt("sound", *GetParam().sound);
    SoundManager& manager = Create({Entry("Punch", "punch-clip")});
    manager.PlaySound("Punch");
    ASSERT_EQ(backend->plays.size(), GetParam().plays ? 1u : 0u);
    if (GetParam().plays) {
        EXPECT_EQ(backend->plays[0].clip, "punch-clip");
        EXPECT_TRUE(manager.sounds[0].source->isPlaying());
    }
    EXPECT_TRUE(log.lines().empty()) << "silence logs nothing";
}

INSTANTIATE_TEST_SUITE_P(Values, SoundSwitchTest,
                         ::testing::Values(SwitchCase{"Absent", std::nullopt, true}, SwitchCase{"Zero", 0, false},
                                           SwitchCase{"One", 1, true}, SwitchCase{"Two", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, NamesAreCaseSensitiveAndAMissingOneWarns) {
    SoundManager& manager = Create({Entry("Punch", "punch-clip")});
    manager.PlaySound("punch");
    EXPECT_TRUE(backend->plays.empty());
    // Stops the test if nothing was logged, as the next lines index into the list.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "Sound [ punch ] not found");
    manager.StopSound("Kick");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1].text, "Sound [ Kick ] not found");
}

TEST_F(SoundManagerTest, OfTwoEntriesWithOneNameOnlyTheFirstIsPlayedAndStopped) {
    SoundManager& manager = Create({Entry("Punch", "first"), Entry("Punch", "second")});
    manager.PlaySound("Punch");
    manager.PlaySound("Punch");
    ASSERT_EQ(backend->plays.size(), 2u);
    EXPECT_EQ(backend->plays[0].clip, "first");
    EXPECT_EQ(backend->plays[1].clip, "first");
    // The second entry cannot be reached by name, so it is started through its source. Without
    // this, a StopSound that stopped every match would go unnoticed.
    manager.sounds[1].source->Play();
    manager.StopSound("Punch");
    EXPECT_FALSE(manager.sounds[0].source->isPlaying());
    EXPECT_TRUE(manager.sounds[1].source->isPlaying());
}

TEST_F(SoundManagerTest, PlayingAgainRestartsOnlyThatSound) {
    SoundManager& manager = Create({Entry("Punch", "punch-clip"), Entry("Coin", "coin-clip")});
    manager.PlaySound("Punch");
    manager.PlaySound("Coin");
    manager.PlaySound("Punch");
    ASSERT_EQ(backend->plays.size(), 3u);
    // The recorded order is Punch, Coin, Punch. A source holds one voice, so the third playing
    // replaces the first, while the coin has a source of its own.
    EXPECT_FALSE(backend->IsPlaying(backend->plays[0].voice)) << "the first playing was cut off";
    EXPECT_TRUE(backend->IsPlaying(backend->plays[1].voice)) << "the coin plays on";
    EXPECT_TRUE(backend->IsPlaying(backend->plays[2].voice));
}

TEST_F(SoundManagerTest, StopSoundWorksWhileSoundIsSwitchedOff) {
    SoundManager& manager = Create({Entry("Punch", "punch-clip")});
    manager.PlaySound("Punch");
    // Switched off after the sound has begun: the preference holds back new playings but must not
    // keep a running one from being stopped.
    engine.preferences().SetInt("sound", 0);
    manager.StopSound("Punch");
    EXPECT_FALSE(manager.sounds[0].source->isPlaying());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundManagerTest, ASecondSoundManagerRemovesItsWholeObject) {
    SoundManager& first = Create({Entry("Punch", "punch-clip")});
    // Built by hand and not with Create, which would return a reference to a component that is
    // gone after the tick.
    engine::GameObject& other = engine.CreateGameObject("OtherSounds");
    engine.BeginCreationBatch();
    other.AddComponent<SoundManager>()->sounds = {Entry("Punch", "other")};
    // An extra component on the same object, so that the test covers removing the whole object and
    // not just the manager.
    other.AddComponent<engine::AudioSource>();
    engine.EndCreationBatch();
    // Empties when the object is destroyed; the plain reference above must not be used after the
    // tick.
    const engine::Ref<engine::GameObject> otherRef = engine::RefTo(&other);
    engine.Tick(1 / 60.f);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(SoundManager::instance.get(), &first);
    first.PlaySound("Punch");
    ASSERT_EQ(backend->plays.size(), 1u);
    EXPECT_EQ(backend->plays[0].clip, "punch-clip");
}

// --- content ---

class SoundContentTest : public ::testing::Test {
protected:
    SoundContentTest() {
        std::filesystem::create_directories(content.dir() / "Sounds");
        // The engine below reads from the temporary directory alone, so the clip named by the
        // scene has to be there too.
        std::filesystem::copy_file(kShippedContent / "Sounds/Punch.wav", content.dir() / "Sounds/Punch.wav");
    }
    // Writes a scene with a single manager and puts the given table in unchanged, which lets a
    // test pass in malformed entries. The scene is not loaded yet.
    engine::Engine& MakeEngine(const json& sounds) {
        content.Write(
            "Scenes/Main",
            {{"objects",
              {{{"name", "SoundManager"}, {"components", {{{"type", "SoundManager"}, {"sounds", sounds}}}}}}}});
        engine::EngineConfig config;
        config.contentDir = content.dir();
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        return *engine_;
    }
    // Declared before the engine and so destroyed after it: the directory is still there while the
    // engine shuts down.
    support::TempContent content;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SoundContentTest, TheTableIsReadFromTheSceneAndPlaysOnAcrossReloads) {
    engine::Engine& engine = MakeEngine(
        json::array({{{"name", "Punch"}, {"clip", "Sounds/Punch"}, {"volume", 0.8}, {"pitch", 1.1}, {"priority", 64}},
                     {{"name", "Loop"}, {"clip", "Sounds/Punch"}, {"loop", true}}}));
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.Tick(1 / 60.f);
    SoundManager* manager = SoundManager::instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->sounds.size(), 2u);
    EXPECT_EQ(manager->sounds[0].name, "Punch");
    ASSERT_NE(manager->sounds[0].clip, nullptr);
    EXPECT_FLOAT_EQ(manager->sounds[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(manager->sounds[0].pitch, 1.1f);
    EXPECT_EQ(manager->sounds[0].priority, 64);
    EXPECT_TRUE(manager->sounds[1].loop);
    EXPECT_FLOAT_EQ(manager->sounds[1].volume, 1.0f) << "a key left out keeps its default";

    manager->PlaySound("Loop");
    // The scene file brings a manager of its own again. The two frames let the reload and the
    // duplicate's removal happen; the manager from before must be the one left, with its looping
    // sound uninterrupted.
    engine.ReloadScene();
    engine.Tick(1 / 60.f);
    engine.Tick(1 / 60.f);
    EXPECT_EQ(SoundManager::instance.get(), manager);
    EXPECT_EQ(engine.FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_TRUE(manager->sounds[1].source->isPlaying()) << "the first instance's sources play on";
}

TEST_F(SoundContentTest, ABadEntryIsAnErrorNamingTheFileAndField) {
    // Two faults in one entry, a volume that is not a number and a source, which content may not
    // set. Both must be reported, so reading cannot stop at the first.
    engine::Engine& engine = MakeEngine(json::array({{{"name", "Punch"}, {"volume", "loud"}, {"source", "x"}}}));
    engine::LogCapture log;
    EXPECT_FALSE(engine.LoadSceneNow("Main"));
    std::vector<std::string> errors;
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    // The field and the file have to stand in the same error line; the field's path includes the
    // entry's index, 0 here.
    auto mentions = [&](const std::string& what) {
        for (const auto& e : errors)
            if (e.find(what) != std::string::npos && e.find("Scenes/Main.json") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("sounds/0/volume")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(mentions("sounds/0/source")) << ::testing::PrintToString(errors);
}

// The shipped clip is a short, audible thud.
TEST(PunchClipTest, IsAShortAudiblePcmClip) {
    engine::EngineConfig config;
    config.contentDir = kShippedContent;
    engine::Engine engine(std::move(config));
    const auto clip = engine.resources().LoadAudioClip("Sounds/Punch");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length, 0.1f);
    EXPECT_LT(clip->length, 0.6f);

    std::ifstream in(kShippedContent / "Sounds/Punch.wav", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Copies the bytes because a chunk's fields need not be aligned for a direct read. The value
    // comes out in the machine's byte order, which has to be little-endian to match the file.
    auto u32 = [&](std::size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    auto u16 = [&](std::size_t at) {
        uint16_t v = 0;
        std::memcpy(&v, &bytes[at], 2);
        return v;
    };
    // The chunks start after the 12 bytes of the RIFF header: its tag, a size and the WAVE tag.
    std::size_t at = 12;
    uint16_t format = 0, bits = 0;
    std::optional<std::pair<std::size_t, std::size_t>> data;
    // Goes from chunk to chunk by their sizes and stops at the sample data. The format chunk comes
    // before it in a WAV file; were it missing, format and bits would stay 0 and fail the checks.
    while (at + 8 <= bytes.size() && !data) {
        const std::string id(&bytes[at], 4);
        const uint32_t size = u32(at + 4);
        if (id == "fmt ") {
            // Counted from the chunk's start: 8 bytes of tag and size, then the format code first
            // and the bits per sample 14 bytes further on.
            format = u16(at + 8);
            bits = u16(at + 22);
        } else if (id == "data") {
            data = {at + 8, size};
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1u);
    }
    ASSERT_TRUE(data);
    EXPECT_EQ(format, 1) << "PCM";
    ASSERT_EQ(bits, 16);
    int peak = 0;
    // Takes one 16-bit sample at a time, whatever the channel. The cast restores the sign, and
    // widening to int before the absolute value lets -32768 become 32768 without overflow.
    for (std::size_t i = data->first; i + 1 < data->first + data->second; i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(u16(i)))));
    // About half of the 32767 a 16-bit sample can reach.
    EXPECT_GT(peak, 16000) << "not silence";
}

}  // namespace
}  // namespace game
