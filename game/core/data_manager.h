#pragma once
// The player's progress and settings, cached from the preference store. The fields change only
// when GetData() or GetSettings() runs; every operation but the three setting writers and
// SetRatedLevel re-reads through GetData() at its end.

#include <cstdint>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class DataManager : public engine::Component {
public:
    static engine::Ref<DataManager> instance;

    int32_t money = 0;
    int32_t level = 0;  // 0-based catalogue index; the player sees level + 1
    int32_t danceMaxIndex = 0;
    int32_t getDanceCount = 0;
    int32_t getItemCount = 0;
    int32_t tempRatedLevel = -1;
    bool ratedGame = false;
    bool soundFX = false;
    bool soundMusic = false;
    bool vibration = false;
    // Developer switch: every creation wipes the store and leaves 50000 coins.
    bool deleteData = false;

    void Awake() override;

    void GetData();
    void GetSettings();
    void IncreaseMoney(int32_t amount);
    void IncreaseLevel();
    void SetLevelForDebug(int32_t index);
    void SetMoneyForDebug(int32_t amount);
    void IncreaseDanceIndex();
    void IncreaseGetItemData();
    void SetRatedGame();
    void SetRatedLevel();
    void SetSoundFX(int32_t value);
    void SetSoundMusic(int32_t value);
    void SetVibration(int32_t value);

    static void Describe(engine::TypeBuilder<DataManager>& type);

private:
    static constexpr const char* MONEY_DATA = "CurrentMoney";
    static constexpr const char* LEVEL_DATA = "CurrentLevel";
    static constexpr const char* RATE_DATA = "RatedGame";
    static constexpr const char* DANCE_MAX_DATA = "DanceMaxIndex";
    static constexpr const char* GET_DANCE_COUNT_DATA = "GetDanceCount";
    static constexpr const char* GET_ITEM_COUNT_DATA = "GetItemDataCount";
    static constexpr const char* SOUND_FX_DATA = "SoundFX";
    static constexpr const char* SOUND_MUSIC_DATA = "SoundMusic";
    static constexpr const char* VIBRATION_DATA = "Vibration";
    static constexpr const char* RATED_LEVEL_DATA = "rated_level";
};

}  // namespace game
