#pragma once
// The interface's flat pictures, drawn from shapes at a size that stays sharp on the largest
// screens: the rating stars, the coin, the settings gear and toggles, the equipped mark.

#include "tools/ui_art_gen/picture.h"

namespace ui_art {

// Five stars in a row, empty (for the row's back) or full (for its fill).
[[nodiscard]] Picture StarRow(bool full);
[[nodiscard]] Picture Coin();
[[nodiscard]] Picture Gear();
[[nodiscard]] Picture SoundFx(bool on);
[[nodiscard]] Picture Music(bool on);
[[nodiscard]] Picture Vibration(bool on);
// A green disc with a white tick: the item the skater wears.
[[nodiscard]] Picture EquippedMark();

}  // namespace ui_art
