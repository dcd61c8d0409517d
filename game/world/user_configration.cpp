/*
 * Applies the player's stored choices, two textures and a skateboard prefab, to the scene. Each
 * choice is an index in the engine's preferences: a setter writes it first and then reapplies, so
 * the apply steps read the stored value and take no arguments. Awake runs the same steps once,
 * which is how choices from an earlier session come back.
 */
#include "game/world/user_configration.h"

#include <cstddef>
#include <string>

#include "engine/content/field_codec.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {
namespace {

// The table entry the stored choice under `key` names. An index outside the table is a content
// error: it falls back to entry 0 after one warning line; an empty table gives nothing.
template <class T>
[[nodiscard]] const T* StoredEntry(const std::vector<T>& table, const char* key, int32_t index) {
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number. With
    // three entries, indices 0 to 2 pass and 3 falls through to the warning. The returned pointer
    // aims into the table, so it holds only while the table is unchanged.
    if (index >= 0 && static_cast<std::size_t>(index) < table.size()) return &table[static_cast<std::size_t>(index)];
    const std::string where = std::string("UserConfigration: stored \"") + key + "\" index " + std::to_string(index);
    if (table.empty()) {
        engine::Log::Warning(where + " has no table to choose from; nothing applied");
        return nullptr;
    }
    engine::Log::Warning(where + " is outside its table of " + std::to_string(table.size()) + "; using entry 0");
    return &table.front();
}

}  // namespace

engine::Ref<UserConfigration> UserConfigration::instance;

GK_REGISTER_COMPONENT(UserConfigration);

void UserConfigration::Describe(engine::TypeBuilder<UserConfigration>& b) {
    b.Field("heatMaterial", &UserConfigration::heatMaterial)
        .Field("bodyMaterial", &UserConfigration::bodyMaterial)
        .Field("skateTransform", &UserConfigration::skateTransform)
        .Field("heats", &UserConfigration::heats)
        .Field("skins", &UserConfigration::skins)
        .Field("skates", &UserConfigration::skates)
        .Method("SetUser", &UserConfigration::SetUser)
        .Method("SetHeat", &UserConfigration::SetHeat)
        .Method("SetSkin", &UserConfigration::SetSkin)
        .Method("SetSkate", &UserConfigration::SetSkate);
}

void UserConfigration::Awake() {
    instance = engine::RefTo(this);
    SetUser();
}

// Adds a board without removing one, so a caller that already has a board must destroy it first,
// as SetSkate does.
void UserConfigration::SetUser() {
    ApplyTextures();
    SpawnSkate();
}

void UserConfigration::SetHeat(int32_t index) {
    engine().preferences().SetInt(kHeatKey, index);
    ApplyTextures();
}

void UserConfigration::SetSkin(int32_t index) {
    engine().preferences().SetInt(kSkinKey, index);
    ApplyTextures();
}

void UserConfigration::SetSkate(int32_t index) {
    engine().preferences().SetInt(kSkateKey, index);
    DestroyCurrentSkate();
    SetUser();
}

void UserConfigration::ApplyTextures() {
    const engine::Preferences& prefs = engine().preferences();
    // A null entry means an empty table and leaves the material's texture as it was. The texture
    // is set on the shared material itself, so everything drawn with that material changes.
    if (const auto* heat = StoredEntry(heats, kHeatKey, prefs.GetInt(kHeatKey, 0)); heat && heatMaterial)
        heatMaterial->mainTexture = *heat;
    if (const auto* skin = StoredEntry(skins, kSkinKey, prefs.GetInt(kSkinKey, 0)); skin && bodyMaterial)
        bodyMaterial->mainTexture = *skin;
}

void UserConfigration::SpawnSkate() {
    const auto* skate = StoredEntry(skates, kSkateKey, engine().preferences().GetInt(kSkateKey, 0));
    // Two separate null checks: the first is for an empty table, the second for a table slot that
    // holds no prefab.
    if (!skate || !*skate || !skateTransform) return;
    engine::Transform& holder = *skateTransform;
    engine().Instantiate(**skate, holder.position(), holder.rotation(), &holder);
}

void UserConfigration::DestroyCurrentSkate() {
    if (!skateTransform) return;
    // The first board not already on its way out, so two changes in one frame still leave one.
    for (const auto& child : skateTransform->children())
        if (!child->destroyPending()) {
            engine().Destroy(*child);
            return;
        }
}

}  // namespace game
