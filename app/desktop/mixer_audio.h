#pragma once
// Sound through SDL2_mixer: each voice plays on one mixer channel. Main thread only, and one at a
// time (the mixer's channels belong to the whole process).

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace desktop {

class MixerAudio final : public engine::AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the sound device; with none, logs why and returns nullptr (the caller keeps its silent
    // backend). Clips' files are read from under contentDir.
    [[nodiscard]] static std::unique_ptr<engine::AudioBackend> Open(const std::filesystem::path& contentDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // kNoVoice when the file cannot be loaded or every channel is busy.
    engine::VoiceId Play(const engine::AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(engine::VoiceId voice) override;
    [[nodiscard]] bool IsPlaying(engine::VoiceId voice) const override;

private:
    explicit MixerAudio(std::filesystem::path contentDir);

    Mix_Chunk* Chunk(const std::string& file);                 // nullptr when it cannot load
    [[nodiscard]] int ChannelOf(engine::VoiceId voice) const;  // -1 when not playing
    [[nodiscard]] int FreeChannel() const;                     // -1 when all are busy

    std::filesystem::path contentDir_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr for files that failed to load
    std::vector<engine::VoiceId> channelVoices_;          // the voice last started on each channel
    std::unordered_set<engine::VoiceId> held_;            // pitch 0: playing, still, on no channel
    engine::VoiceId nextVoice_ = 1;
};

}  // namespace desktop
