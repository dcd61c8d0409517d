#pragma once
// The simulated ad network's ads on screen. A full-screen ad covers the game and takes every
// press: an interstitial until its close button is pressed; a rewarded video with a count-down
// that ends it as watched, or its close button that ends it early with no reward. A shown
// banner is a strip along the bottom edge.

#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {
class Engine;
}
namespace platform::ads {
class AdNetwork;
}

namespace render {

class UiRenderer;

class AdOverlay {
public:
    explicit AdOverlay(engine::Engine& engine);

    // Ends a rewarded video whose count-down has run out; call once per frame before the tick.
    void Update();
    // Whether a full-screen ad took the press; a press on the close button ends the ad.
    bool TakePress(engine::Vector2 screenPoint, engine::Vector2 screenSize);
    // Whether a full-screen ad covers the game (it takes moves and lifts too).
    [[nodiscard]] bool covering() const;
    void Draw(UiRenderer& ui, engine::Vector2 screenSize) const;

    // Where the close button sits on a screen of this size.
    [[nodiscard]] static engine::Rect CloseButton(engine::Vector2 screenSize);
    [[nodiscard]] static engine::Rect Banner(engine::Vector2 screenSize);

private:
    [[nodiscard]] double RewardLeft() const;

    platform::ads::AdNetwork& network_;
};

}  // namespace render
