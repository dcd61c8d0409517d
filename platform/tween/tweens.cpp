#include "platform/tween/tweens.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "platform/tween/tweener.h"

namespace platform::tween {
namespace {

// Exact at both ends, so the last leg lands on its value to the bit.
template <class T>
T Mix(T from, T to, float progress) {
    return from * (1.0f - progress) + to * progress;
}

// A tween of one target through its Ref: it ends once the target is gone.
template <class Target, class Value, class Set>
Tween Start(engine::Engine& engine, Target& target, Value from, Value to, float duration, Set set) {
    return Tweener::For(engine).Start(duration, [ref = engine::RefTo(&target), from, to, set](float p) {
        Target* live = ref.get();
        if (!live) return false;
        set(*live, Mix(from, to, p));
        return true;
    });
}

}  // namespace

Tween ScaleTo(engine::Engine& engine, engine::Transform& target, float end, float duration) {
    return Start(engine, target, target.localScale(), engine::Vector3(end), duration,
                 [](engine::Transform& t, engine::Vector3 scale) { t.SetLocalScale(scale); });
}

Tween AnchorPosTo(engine::Engine& engine, engine::RectTransform& target, engine::Vector2 end, float duration) {
    return Start(engine, target, target.anchoredPosition, end, duration,
                 [](engine::RectTransform& r, engine::Vector2 position) { r.anchoredPosition = position; });
}

Tween FillAmountTo(engine::Engine& engine, engine::Image& target, float end, float duration) {
    return Start(engine, target, target.fillAmount(), end, duration,
                 [](engine::Image& image, float amount) { image.SetFillAmount(amount); });
}

}  // namespace platform::tween
