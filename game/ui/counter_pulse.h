#pragma once
// Feedback for credited coins: when the number a coin label shows goes up, the object this sits on
// (the label's coin bar) swells and settles back. Purchases, which count the label down, pass
// quietly; a label that does not read as a number is left alone.

#include <cstdint>
#include <optional>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

namespace game {

class CounterPulse : public engine::Component {
public:
    static constexpr float kSwellScale = 1.25f;
    static constexpr float kSwellSeconds = 0.12f;
    static constexpr float kSettleSeconds = 0.2f;

    engine::Ref<engine::Text> label;

    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<CounterPulse>& type);

private:
    void Pulse();

    std::optional<int64_t> shown_;  // the number last seen; none before the first look
};

}  // namespace game
