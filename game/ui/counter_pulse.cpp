/*
 * Compares the number on a label with the last one it read and starts a swell-and-settle scale
 * tween when it has grown.
 */
#include "game/ui/counter_pulse.h"

#include <charconv>
#include <string>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "platform/tween/tweens.h"

namespace game {
namespace {

std::optional<int64_t> Number(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

GK_REGISTER_COMPONENT(CounterPulse);

void CounterPulse::Describe(engine::TypeBuilder<CounterPulse>& type) { type.Field("label", &CounterPulse::label); }

// After the frame's updates, so the first look already sees what the start steps wrote.
void CounterPulse::LateUpdate() {
    if (!label) return;
    const std::optional<int64_t> now = Number(label->text);
    if (!now) return;
    // The first number read only sets the mark. From 100, a 120 pulses; a drop to 90 does not, but
    // is remembered, so 95 pulses next.
    if (shown_ && *now > *shown_) Pulse();
    shown_ = now;
}

void CounterPulse::Pulse() {
    platform::tween::ScaleTo(engine(), transform(), kSwellScale, kSwellSeconds)
        .OnComplete([self = engine::RefTo(this)] {
            // The component may be gone by the time the swell ends.
            if (self) platform::tween::ScaleTo(self->engine(), self->transform(), 1.0f, kSettleSeconds);
        });
}

}  // namespace game
