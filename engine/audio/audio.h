#pragma once
// Sound: the backend that plays clips (a front-end installs a real one; headless runs keep the
// silent one) and the AudioSource component that plays a clip through it.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/render/material.h"

namespace engine {

// One playing of one clip; 0 is no voice.
using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the clip from its beginning. A pitch p plays it |p| times as fast (0 holds it still).
    // Returns a fresh id, or kNoVoice when the clip cannot be played.
    virtual VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    // Ids that are not playing are ignored.
    virtual void Stop(VoiceId voice) = 0;
    [[nodiscard]] virtual bool IsPlaying(VoiceId voice) const = 0;
};

// Plays nothing aloud but keeps time like a real device: a voice plays for its clip's length
// (scaled by the pitch) by the engine's clock, or until stopped when it loops.
class SilentAudioBackend final : public AudioBackend {
public:
    explicit SilentAudioBackend(const Time& clock) : clock_(clock) {}

    VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(VoiceId voice) override;
    [[nodiscard]] bool IsPlaying(VoiceId voice) const override;

private:
    void ForgetFinished();

    const Time& clock_;
    std::unordered_map<VoiceId, double> endTimes_;  // infinity for loops and pitch 0
    VoiceId nextVoice_ = 1;
};

class AudioSource : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& b);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    int priority = 128;  // 0 is the most important; kept for backends that limit their voices
    // A muted source plays on in silence.
    bool mute = false;

    void Awake() override;

    // Plays the clip from its start, cutting off this source's previous playing.
    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const;

private:
    VoiceId voice_ = kNoVoice;
};

}  // namespace engine
