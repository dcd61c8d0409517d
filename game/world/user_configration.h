#pragma once
// Dresses the skater: the stored hat and skin as the main textures of his materials and a
// skateboard instance under the skate holder. The shop changes them through SetHeat, SetSkin and
// SetSkate.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/resources.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"

namespace game {

class UserConfigration : public engine::Component {
public:
    static constexpr const char* kHeatKey = "heat";
    static constexpr const char* kSkinKey = "skin";
    static constexpr const char* kSkateKey = "skate";

    static engine::Ref<UserConfigration> instance;

    std::shared_ptr<engine::Material> heatMaterial;
    std::shared_ptr<engine::Material> bodyMaterial;
    // The skate holder: its first child is the current skateboard.
    engine::Ref<engine::Transform> skateTransform;
    std::vector<std::shared_ptr<engine::Texture2D>> heats;
    std::vector<std::shared_ptr<engine::Texture2D>> skins;
    std::vector<std::shared_ptr<const engine::Prefab>> skates;

    void Awake() override;

    // Applies the stored hat, skin and a new skateboard instance.
    void SetUser();
    void SetHeat(int32_t index);
    void SetSkin(int32_t index);
    // Replaces the current skateboard with the stored one.
    void SetSkate(int32_t index);

    static void Describe(engine::TypeBuilder<UserConfigration>& type);

private:
    void ApplyTextures();
    void SpawnSkate();
    void DestroyCurrentSkate();
};

}  // namespace game
