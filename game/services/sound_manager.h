#pragma once
// The game's short sounds, played by name. At start every entry of the table gets an audio
// source of its own, so different sounds can play at once and replaying one restarts only it.
// Survives scene loads; the preference key "sound" = 0 silences PlaySound.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/content/field_codec.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

// One entry of the table. In content:
//   {"name": "Punch", "clip": "Sounds/Punch", "playOnAwake": false, "loop": false,
//    "volume": 1, "pitch": 1, "priority": 128}
// A key left out keeps its default; an unknown key is an error. `source` is made at start.
struct Sound {
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    int32_t priority = 128;
    engine::Ref<engine::AudioSource> source;
};

class SoundManager : public engine::Component {
public:
    std::vector<Sound> sounds;  // the first of two entries with one name wins
    static engine::Ref<SoundManager> instance;

    void Awake() override;
    void Start() override;

    void PlaySound(const std::string& name);
    void StopSound(const std::string& name);

    static void Describe(engine::TypeBuilder<SoundManager>& type);

private:
    // The first entry with exactly this name, or null after the not-found warning.
    [[nodiscard]] Sound* Find(std::string_view name);
};

}  // namespace game

template <>
struct engine::FieldCodec<game::Sound> {
    static bool Read(const nlohmann::json& j, game::Sound& out, engine::LoadContext& ctx);
    static nlohmann::json Write(const game::Sound& value);
};
