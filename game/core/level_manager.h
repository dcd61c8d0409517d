#pragma once
// The level catalogue: the scene's own level names first, then 1000 generated "LevelN" names
// that run through Level1..Level120 and then keep cycling through Level71..Level120.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class LevelManager : public engine::Component {
public:
    static constexpr int32_t kGeneratedLevelCount = 1000;

    static engine::Ref<LevelManager> instance;

    // Indexed by the stored level. The scene may list names (bonus levels) before creation.
    std::vector<std::string> levels;

    void Awake() override;

    // The catalogue entry at index; past the end the generated cycle simply goes on, so a
    // player who has won every listed level still gets one. Empty for a negative index.
    [[nodiscard]] std::string LevelName(int32_t index) const;

    // The number n of the i-th generated name "Leveln", for i = 1, 2, ... without end.
    [[nodiscard]] static int32_t GeneratedLevelNumber(int64_t i) noexcept;

    static void Describe(engine::TypeBuilder<LevelManager>& type);

private:
    // Names set in the scene, counted at creation; the generated run starts after them.
    std::size_t sceneNameCount_ = 0;
};

}  // namespace game
