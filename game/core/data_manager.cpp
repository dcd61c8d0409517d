/*
 * Keeps the player's progress and settings in the engine's Preferences, with members as a copy for
 * reading. Changes to money, level and the dance and item counts are written to the store first,
 * and GetData then reads the progress members back. The sound and vibration setters only write, so
 * their members keep the old values until GetSettings runs. Awake makes the first copy the shared
 * instance, which outlives scene changes, and loads both groups.
 */
#include "game/core/data_manager.h"

#include <algorithm>
#include <limits>

#include "engine/content/field_codec.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"
#include "game/services/analytic_event_handler.h"

namespace game {
namespace {

// Stored counters saturate instead of wrapping past the 32-bit range.
int32_t SaturatingAdd(int32_t stored, int32_t amount) {
    // Summed in 64 bits because signed 32-bit overflow is undefined: 2147483647 + 1 gives
    // 2147483648 here and is clamped back to 2147483647.
    const int64_t sum = int64_t{stored} + amount;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

engine::Ref<DataManager> DataManager::instance;

GK_REGISTER_COMPONENT(DataManager);

void DataManager::Describe(engine::TypeBuilder<DataManager>& type) {
    type.Field("deleteData", &DataManager::deleteData)
        .Method("GetData", &DataManager::GetData)
        .Method("GetSettings", &DataManager::GetSettings)
        .Method("IncreaseMoney", &DataManager::IncreaseMoney)
        .Method("IncreaseLevel", &DataManager::IncreaseLevel)
        .Method("SetLevelForDebug", &DataManager::SetLevelForDebug)
        .Method("SetMoneyForDebug", &DataManager::SetMoneyForDebug)
        .Method("IncreaseDanceIndex", &DataManager::IncreaseDanceIndex)
        .Method("IncreaseGetItemData", &DataManager::IncreaseGetItemData)
        .Method("SetRatedGame", &DataManager::SetRatedGame)
        .Method("SetRatedLevel", &DataManager::SetRatedLevel)
        .Method("SetSoundFX", &DataManager::SetSoundFX)
        .Method("SetSoundMusic", &DataManager::SetSoundMusic)
        .Method("SetVibration", &DataManager::SetVibration);
}

void DataManager::Awake() {
    if (!instance) {
        instance = engine::RefTo(this);
        engine().DontDestroyOnLoad(gameObject());
    } else {
        // The copy a reloaded main scene brings along; it still reads the store before it goes.
        engine().Destroy(*this);
    }
    // Must come before the reads below, so that the members start from the emptied store: money
    // 50000, the rest at their fallbacks.
    if (deleteData) {
        engine::Preferences& prefs = engine().preferences();
        prefs.DeleteAll();
        prefs.SetInt(MONEY_DATA, 50000);
    }
    GetData();
    GetSettings();
}

void DataManager::GetData() {
    const engine::Preferences& prefs = engine().preferences();
    money = prefs.GetInt(MONEY_DATA, 0);
    level = prefs.GetInt(LEVEL_DATA, 0);
    ratedGame = prefs.GetInt(RATE_DATA, 0) != 0;
    // IncreaseDanceIndex uses the same fallback of 5; if the two differed, the first increase
    // would not start from the value shown here.
    danceMaxIndex = prefs.GetInt(DANCE_MAX_DATA, 5);
    getDanceCount = prefs.GetInt(GET_DANCE_COUNT_DATA, 0);
    getItemCount = prefs.GetInt(GET_ITEM_COUNT_DATA, 0);
    // -1 means no level has been stored as rated; it differs from the starting level 0.
    tempRatedLevel = prefs.GetInt(RATED_LEVEL_DATA, -1);
}

void DataManager::GetSettings() {
    // With nothing stored, the fallback of 1 leaves a setting on.
    const engine::Preferences& prefs = engine().preferences();
    // Only an exact 1 is on.
    soundFX = prefs.GetInt(SOUND_FX_DATA, 1) == 1;
    soundMusic = prefs.GetInt(SOUND_MUSIC_DATA, 1) == 1;
    vibration = prefs.GetInt(VIBRATION_DATA, 1) == 1;
}

void DataManager::IncreaseMoney(int32_t amount) {
    engine::Preferences& prefs = engine().preferences();
    // Adds to the stored value rather than the member, so a member that is out of date cannot
    // overwrite newer progress. A negative amount subtracts: 100 and -30 give 70.
    prefs.SetInt(MONEY_DATA, SaturatingAdd(prefs.GetInt(MONEY_DATA, 0), amount));
    GetData();
}

void DataManager::IncreaseLevel() {
    // The finished level's time is reported first, under the old level.
    if (AnalyticEventHandler::instance) AnalyticEventHandler::instance->SendLevelTime();
    engine::Preferences& prefs = engine().preferences();
    prefs.SetInt(LEVEL_DATA, SaturatingAdd(prefs.GetInt(LEVEL_DATA, 0), 1));
    GetData();
}

void DataManager::SetLevelForDebug(int32_t index) {
    // Replaces the stored level instead of adding to it, and sends no level time, unlike
    // IncreaseLevel.
    engine().preferences().SetInt(LEVEL_DATA, index);
    GetData();
}

void DataManager::SetMoneyForDebug(int32_t amount) {
    engine().preferences().SetInt(MONEY_DATA, amount);
    GetData();
}

void DataManager::IncreaseDanceIndex() {
    engine::Preferences& prefs = engine().preferences();
    // The highest index and the count rise together: from an empty store, 5 becomes 6 and 0
    // becomes 1.
    prefs.SetInt(DANCE_MAX_DATA, SaturatingAdd(prefs.GetInt(DANCE_MAX_DATA, 5), 1));
    prefs.SetInt(GET_DANCE_COUNT_DATA, SaturatingAdd(prefs.GetInt(GET_DANCE_COUNT_DATA, 0), 1));
    GetData();
}

void DataManager::IncreaseGetItemData() {
    engine::Preferences& prefs = engine().preferences();
    prefs.SetInt(GET_ITEM_COUNT_DATA, SaturatingAdd(prefs.GetInt(GET_ITEM_COUNT_DATA, 0), 1));
    GetData();
}

void DataManager::SetRatedGame() {
    // GetData takes a stored value other than 0 as true.
    engine().preferences().SetInt(RATE_DATA, 1);
    GetData();
}

void DataManager::SetRatedLevel() {
    engine::Preferences& prefs = engine().preferences();
    // Uses the member as last read by GetData, so after IncreaseLevel this is the new level.
    prefs.SetInt(RATED_LEVEL_DATA, level);
    // Nothing else was written, so only this member is read back.
    tempRatedLevel = prefs.GetInt(RATED_LEVEL_DATA, -1);
}

// Stored as given; GetSettings later takes 1 as on and another number, such as 2, as off.
void DataManager::SetSoundFX(int32_t value) { engine().preferences().SetInt(SOUND_FX_DATA, value); }

void DataManager::SetSoundMusic(int32_t value) { engine().preferences().SetInt(SOUND_MUSIC_DATA, value); }

void DataManager::SetVibration(int32_t value) { engine().preferences().SetInt(VIBRATION_DATA, value); }

}  // namespace game
