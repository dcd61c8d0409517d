/*
 * Plays and stops sounds by name from a table loaded from content. The FieldCodec at the end reads
 * and writes the table's entries, Start gives each entry an audio source, and PlaySound and
 * StopSound look the entry up through Find. Until Start has run the sources are empty and both
 * calls do nothing audible.
 */
#include "game/services/sound_manager.h"

#include <algorithm>
#include <array>

#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {
namespace {

constexpr const char* kSoundKey = "sound";

template <class V>
bool ReadKey(const nlohmann::json& j, const char* key, V& out, engine::LoadContext& ctx) {
    // A missing key counts as success and leaves the field's default in place.
    if (!j.contains(key)) return true;
    auto step = ctx.Enter(key);
    return engine::ReadField(j.at(key), out, ctx);
}

}  // namespace

engine::Ref<SoundManager> SoundManager::instance;

GK_REGISTER_COMPONENT(SoundManager);

void SoundManager::Describe(engine::TypeBuilder<SoundManager>& type) { type.Field("sounds", &SoundManager::sounds); }

void SoundManager::Awake() {
    if (instance) {
        // A reloaded scene's copy goes with its whole object; the first one's sources play on.
        engine().Destroy(gameObject());
        return;
    }
    instance = engine::RefTo(this);
    engine().DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
    // Taken by reference so that source is stored in the table itself, where Find's callers look
    // for it.
    for (Sound& sound : sounds) {
        auto* source = gameObject().AddComponent<engine::AudioSource>();
        sound.source = engine::RefTo(source);
        source->clip = sound.clip;
        source->playOnAwake = sound.playOnAwake;
        source->loop = sound.loop;
        source->volume = sound.volume;
        source->pitch = sound.pitch;
        source->priority = sound.priority;
    }
}

void SoundManager::PlaySound(const std::string& name) {
    // An unset preference reads as 1, sound on. It is checked at each call and before the lookup,
    // so a muted call gives no not-found warning and sounds already playing go on.
    if (engine().preferences().GetInt(kSoundKey, 1) == 0) return;
    if (Sound* sound = Find(name); sound && sound->source) sound->source->Play();
}

// Ignores the preference, so a sound started before muting can still be stopped.
void SoundManager::StopSound(const std::string& name) {
    if (Sound* sound = Find(name); sound && sound->source) sound->source->Stop();
}

Sound* SoundManager::Find(std::string_view name) {
    auto it = std::find_if(sounds.begin(), sounds.end(), [name](const Sound& s) { return s.name == name; });
    // Points into the vector: adding or removing entries can invalidate it, so use it at once and
    // do not keep it.
    if (it != sounds.end()) return &*it;
    engine::Log::Warning("Sound [ " + std::string(name) + " ] not found");
    return nullptr;
}

}  // namespace game

bool engine::FieldCodec<game::Sound>::Read(const nlohmann::json& j, game::Sound& out, engine::LoadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected a sound: an object with a name and a clip");
    // Must list each key read below; one left out would be read and then refused as unknown.
    static constexpr std::array<const char*, 7> kKeys = {"name",   "clip",  "playOnAwake", "loop",
                                                         "volume", "pitch", "priority"};
    bool ok = game::ReadKey(j, "name", out.name, ctx);
    // The read stands before && ok so that it runs even after a failure: a bad volume and a bad
    // pitch are both found in one pass. With ok first, the first failure would skip the rest.
    ok = game::ReadKey(j, "clip", out.clip, ctx) && ok;
    ok = game::ReadKey(j, "playOnAwake", out.playOnAwake, ctx) && ok;
    ok = game::ReadKey(j, "loop", out.loop, ctx) && ok;
    ok = game::ReadKey(j, "volume", out.volume, ctx) && ok;
    ok = game::ReadKey(j, "pitch", out.pitch, ctx) && ok;
    ok = game::ReadKey(j, "priority", out.priority, ctx) && ok;
    for (const auto& item : j.items()) {
        if (std::find_if(kKeys.begin(), kKeys.end(), [&](const char* k) { return item.key() == k; }) != kKeys.end())
            continue;
        auto step = ctx.Enter(item.key());
        // The loop goes on, so each unknown key is reported, not just the first.
        ok = ctx.Fail("unknown key");
    }
    return ok;
}

// Writes the same seven keys that Read accepts, defaults included. source is left out because
// Start creates it anew.
nlohmann::json engine::FieldCodec<game::Sound>::Write(const game::Sound& value) {
    return {{"name", value.name},
            {"clip", engine::WriteField(value.clip)},
            {"playOnAwake", value.playOnAwake},
            {"loop", value.loop},
            {"volume", value.volume},
            {"pitch", value.pitch},
            {"priority", value.priority}};
}
