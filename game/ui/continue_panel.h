#pragma once
// The continue offer on the game-over screen: a five-second count-down, a decline button that
// turns up when two seconds remain, and the watch-a-video button that buys a second chance.
// Closing always reveals the restart button, asks for an interstitial and removes the panel.

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"

namespace game {

class ContinuePanel : public engine::Component {
public:
    static constexpr float kOfferSeconds = 5.0f;
    static constexpr float kDeclineShownAt = 2.0f;

    // Fill = remaining time / kOfferSeconds.
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::GameObject> noButton;
    // The game-over screen's own restart button, outside this panel.
    engine::Ref<engine::GameObject> restartButton;
    float timer = kOfferSeconds;
    bool buttonEnabled = false;

    void Start() override;
    void Update() override;

    // Bound to the decline button.
    void ClosePanel();
    // Bound to the watch-a-video button.
    void OnPressWatchAdButton();

    static void Describe(engine::TypeBuilder<ContinuePanel>& type);
};

}  // namespace game
