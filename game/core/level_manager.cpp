/*
 * Fills a list of level names at creation and computes names past its end by the same rule, so the
 * numbering runs on without a break.
 */
#include "game/core/level_manager.h"

#include "engine/content/field_codec.h"

namespace game {
namespace {

constexpr int64_t kFirstCycledLevel = 71;
constexpr int64_t kLastLevel = 120;
constexpr int64_t kCycleLength = kLastLevel - kFirstCycledLevel + 1;

std::string GeneratedName(int64_t i) { return "Level" + std::to_string(LevelManager::GeneratedLevelNumber(i)); }

}  // namespace

engine::Ref<LevelManager> LevelManager::instance;

GK_REGISTER_COMPONENT(LevelManager);

void LevelManager::Describe(engine::TypeBuilder<LevelManager>& type) { type.Field("levels", &LevelManager::levels); }

void LevelManager::Awake() {
    instance = engine::RefTo(this);
    // Counted before the generated names are appended, since LevelName() needs the scene's share
    // alone.
    sceneNameCount_ = levels.size();
    for (int32_t i = 1; i <= kGeneratedLevelCount; ++i) levels.push_back(GeneratedName(i));
}

int32_t LevelManager::GeneratedLevelNumber(int64_t i) noexcept {
    // Past 120, taking 50 away until the number is at most 120 is the same as this remainder.
    if (i <= kLastLevel) return static_cast<int32_t>(i);
    // 121 gives 71 + 0 % 50 = 71, 170 gives 120, and 171 gives 71 again.
    return static_cast<int32_t>(kFirstCycledLevel + (i - kLastLevel - 1) % kCycleLength);
}

std::string LevelManager::LevelName(int32_t index) const {
    if (index < 0) return {};
    const auto at = static_cast<std::size_t>(index);
    if (at < levels.size()) return levels[at];
    // With 3 scene names the list ends at index 1002; index 1003 gives i = 1001, hence "Level101".
    return GeneratedName(static_cast<int64_t>(at - sceneNameCount_) + 1);
}

}  // namespace game
