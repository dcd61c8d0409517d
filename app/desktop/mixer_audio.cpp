/*
 * Play hands out increasing voice ids, each tied to a mixer channel through channelVoices_ or, at
 * pitch 0, kept in held_. The table is not cleared when a sound ends by itself; ChannelOf asks the
 * mixer whether the channel still plays, and Stop and IsPlaying rely on that. Loaded files stay in
 * chunks_ until the destructor.
 */
#include "app/desktop/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace desktop {

std::unique_ptr<engine::AudioBackend> MixerAudio::Open(const std::filesystem::path& contentDir) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(std::string("Sound: no audio device (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Log::Info(std::string("Sound: no audio device (") + Mix_GetError() + "); playing silently");
        // Undoes the init above, since no MixerAudio will exist to do it in its destructor.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<engine::AudioBackend>(new MixerAudio(contentDir));
}

MixerAudio::MixerAudio(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)), channelVoices_(kChannels, engine::kNoVoice) {}

// Channels are halted before the chunks they play from are freed, and the chunks are freed while
// the mixer is still open.
MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

engine::VoiceId MixerAudio::Play(const engine::AudioClip& clip, float volume, float pitch, bool loop) {
    Mix_Chunk* chunk = Chunk(clip.file);
    if (!chunk) return engine::kNoVoice;
    // The mixer cannot change speed: any pitch but 0 plays at normal speed. Pitch 0 holds the voice
    // still, so it takes no channel and counts as playing until stopped.
    if (pitch == 0.0f) {
        held_.insert(nextVoice_);
        return nextVoice_++;
    }
    int channel = FreeChannel();
    if (channel < 0) return engine::kNoVoice;
    // Limited to 0..1; anything not above 0, NaN included, is silent. A level of 0.5 becomes 64 of
    // the mixer's 128.
    float level = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    // The mixer counts extra repeats: -1 loops until stopped, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        engine::Log::Warning("Sound: cannot play " + clip.file + " (" + Mix_GetError() + ")");
        return engine::kNoVoice;
    }
    // Recorded only once playing has begun, so a failure uses up no id.
    channelVoices_[channel] = nextVoice_++;
    return channelVoices_[channel];
}

void MixerAudio::Stop(engine::VoiceId voice) {
    if (held_.erase(voice) > 0) return;
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoices_[channel] = engine::kNoVoice;
}

bool MixerAudio::IsPlaying(engine::VoiceId voice) const { return held_.contains(voice) || ChannelOf(voice) >= 0; }

Mix_Chunk* MixerAudio::Chunk(const std::string& file) {
    auto found = chunks_.find(file);
    if (found != chunks_.end()) return found->second;
    auto path = contentDir_ / file;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) engine::Log::Warning("Sound: cannot load " + path.string() + " (" + Mix_GetError() + ")");
    // A failed load is stored as well, so a missing file is tried and warned about once.
    chunks_.emplace(file, chunk);
    return chunk;
}

int MixerAudio::ChannelOf(engine::VoiceId voice) const {
    // Channels that have not played yet hold kNoVoice, so a search for it would match one of them.
    if (voice == engine::kNoVoice) return -1;
    auto it = std::find(channelVoices_.begin(), channelVoices_.end(), voice);
    if (it == channelVoices_.end()) return -1;
    int channel = static_cast<int>(it - channelVoices_.begin());
    return Mix_Playing(channel) ? channel : -1;
}

int MixerAudio::FreeChannel() const {
    for (int channel = 0; channel < kChannels; ++channel)
        if (!Mix_Playing(channel)) return channel;
    return -1;
}

}  // namespace desktop
