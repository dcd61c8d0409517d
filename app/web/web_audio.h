#pragma once
// Sound through the browser's Web Audio (its JavaScript side is in page_glue.js). A clip is decoded
// on its first playing, which then starts as soon as the decoding is done. Browsers keep sound
// locked until the first touch, click or key; the page unlocks it then.

#include "engine/audio/audio.h"

namespace web {

class WebAudio final : public engine::AudioBackend {
public:
    // Clips' files are read from under contentDir in the page's file system.
    explicit WebAudio(const char* contentDir) : contentDir_(contentDir) {}

    engine::VoiceId Play(const engine::AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(engine::VoiceId voice) override;
    [[nodiscard]] bool IsPlaying(engine::VoiceId voice) const override;

private:
    const char* contentDir_;
};

}  // namespace web
