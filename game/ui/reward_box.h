#pragma once
// The box that shows the coins of a granted multiplied claim; closing it moves on to the next
// level, whose advance the claim has already stored.

#include <cstdint>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace game {

class RewardBox : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rect;
    // Set by the creator right after instantiation, before the box starts.
    int32_t money = 0;
    engine::Ref<engine::Text> moneyText;

    void Start() override;

    void Appear();
    // Bound to the close button.
    void Disappear();

    static void Describe(engine::TypeBuilder<RewardBox>& type);
};

}  // namespace game
