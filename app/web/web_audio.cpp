/*
 * Forwards the engine's sound calls to the page's audio object, whose integer voice numbers serve
 * as the engine's voice ids.
 */
#include "app/web/web_audio.h"

#include <emscripten.h>

#include <string>

#include "engine/render/material.h"

namespace web {
namespace {

// JavaScript inside: the C++ formatter would break its === and !==.
// clang-format off
EM_JS(int, AudioPlay, (const char* file, float volume, float pitch, int loop),
      { return Module.gk.audio.play(UTF8ToString(file), volume, pitch, loop !== 0); });
EM_JS(void, AudioStop, (int voice), { Module.gk.audio.stop(voice); });
EM_JS(int, AudioIsPlaying, (int voice), { return Module.gk.audio.isPlaying(voice) ? 1 : 0; });
// clang-format on

}  // namespace

engine::VoiceId WebAudio::Play(const engine::AudioClip& clip, float volume, float pitch, bool loop) {
    // A clip without a file never reaches the page.
    if (clip.file.empty()) return engine::kNoVoice;
    // With contentDir_ "/content" and file "a.ogg" this gives "/content/a.ogg"; UTF8ToString
    // copies it during the call, so a local string is enough.
    const std::string path = std::string(contentDir_) + "/" + clip.file;
    return static_cast<engine::VoiceId>(AudioPlay(path.c_str(), volume, pitch, loop ? 1 : 0));
}

void WebAudio::Stop(engine::VoiceId voice) { AudioStop(static_cast<int>(voice)); }

bool WebAudio::IsPlaying(engine::VoiceId voice) const { return AudioIsPlaying(static_cast<int>(voice)) != 0; }

}  // namespace web
