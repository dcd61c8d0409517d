/*
 * Keeps time for sounds without playing them, and lets a component play its clip through whichever
 * backend the engine holds. The silent backend records when each voice will end and compares that
 * with the clock. An AudioSource holds at most one voice id, which Play replaces and Stop clears.
 */
#include "engine/audio/audio.h"

#include <cmath>
#include <limits>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// --- SilentAudioBackend ---

VoiceId SilentAudioBackend::Play(const AudioClip& clip, float /*volume*/, float pitch, bool loop) {
    // Voices that run out are often never stopped, so their entries are dropped here before a new
    // one is added.
    ForgetFinished();
    // The sign of the pitch does not affect the length: a 3 second clip at pitch -1.5 ends after 2
    // seconds.
    const double speed = std::abs(static_cast<double>(pitch));
    const double endTime =
        loop || speed == 0.0 ? std::numeric_limits<double>::infinity() : clock_.elapsed + clip.length / speed;
    const VoiceId voice = nextVoice_++;
    endTimes_[voice] = endTime;
    return voice;
}

void SilentAudioBackend::Stop(VoiceId voice) { endTimes_.erase(voice); }

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = endTimes_.find(voice);
    return it != endTimes_.end() && !IsDue(clock_.elapsed, it->second);
}

void SilentAudioBackend::ForgetFinished() {
    std::erase_if(endTimes_, [this](const auto& entry) { return IsDue(clock_.elapsed, entry.second); });
}

// --- AudioSource ---

void AudioSource::Describe(TypeBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip);
    b.Field("playOnAwake", &AudioSource::playOnAwake);
    b.Field("loop", &AudioSource::loop);
    b.Field("volume", &AudioSource::volume);
    b.Field("pitch", &AudioSource::pitch);
    b.Field("priority", &AudioSource::priority);
    b.Field("mute", &AudioSource::mute);
    b.Method("Play", &AudioSource::Play);
    b.Method("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() {
    // A voice exists only once the source has been attached and played, so the engine is there.
    if (voice_ != kNoVoice) engine().audio().Stop(voice_);
}

void AudioSource::Awake() {
    if (playOnAwake && isActiveAndEnabled()) Play();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    // Comes before the clip test, so Play with the clip removed still silences the old voice.
    Stop();
    if (!clip) return;
    voice_ = engine().audio().Play(*clip, mute ? 0.0f : volume, pitch, loop);
}

void AudioSource::Stop() {
    if (voice_ == kNoVoice) return;
    engine().audio().Stop(voice_);
    voice_ = kNoVoice;
}

// voice_ keeps its id after a clip ends by itself, so the backend has to be asked.
bool AudioSource::isPlaying() const { return voice_ != kNoVoice && engine().audio().IsPlaying(voice_); }

GK_REGISTER_COMPONENT(AudioSource);

}  // namespace engine
