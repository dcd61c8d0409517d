/*
 * Shows the ad network's current ad and feeds presses and elapsed time back to it. The overlay
 * keeps no ad state of its own: each call asks the network what is on screen, so Update, TakePress
 * and Draw follow the same source. Drawing and hit testing share CloseButton, which keeps the
 * visible button and the pressable area identical. Rectangles are in screen pixels with y growing
 * upwards from the bottom edge.
 */
#include "app/render/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/ui_renderer.h"
#include "platform/ads/ad_network.h"

namespace render {
namespace {

using platform::ads::AdKind;

constexpr engine::Color kCurtain{0.08f, 0.09f, 0.14f, 1.0f};
constexpr engine::Color kCard{0.93f, 0.55f, 0.18f, 1.0f};
constexpr engine::Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kButton{0.0f, 0.0f, 0.0f, 0.55f};
constexpr engine::Color kBanner{0.16f, 0.17f, 0.22f, 1.0f};
constexpr float kBannerAspect = 320.0f / 50.0f;  // the usual phone banner
constexpr float kPortraitAspect = 9.0f / 16.0f;

}  // namespace

AdOverlay::AdOverlay(engine::Engine& engine) : network_(platform::ads::AdNetwork::For(engine)) {}

void AdOverlay::Update() {
    if (network_.adOnScreen() == AdKind::RewardedVideo && RewardLeft() <= 0.0) (void)network_.FinishRewarded();
}

// A banner does not count as covering, so presses on it still reach the game.
bool AdOverlay::covering() const {
    const auto kind = network_.adOnScreen();
    return kind == AdKind::Interstitial || kind == AdKind::RewardedVideo;
}

bool AdOverlay::TakePress(engine::Vector2 screenPoint, engine::Vector2 screenSize) {
    if (!covering()) return false;
    if (CloseButton(screenSize).Contains(screenPoint)) {
        // covering() has left just two kinds, so whatever is not an interstitial is a rewarded
        // video.
        if (network_.adOnScreen() == AdKind::Interstitial)
            (void)network_.CloseInterstitial();
        else
            (void)network_.SkipRewarded();
    }
    // Presses beside the button are swallowed too, or they would act on the game hidden behind the
    // ad.
    return true;
}

engine::Rect AdOverlay::CloseButton(engine::Vector2 screenSize) {
    // Sizes follow the screen width: at 1000 x 2000 the side is 120 and the margin 40, which puts
    // the button at (840, 1840), in the top right corner.
    const float side = std::round(screenSize.x * 0.12f), margin = std::round(screenSize.x * 0.04f);
    return {screenSize.x - margin - side, screenSize.y - margin - side, side, side};
}

engine::Rect AdOverlay::Banner(engine::Vector2 screenSize) {
    // A phone held sideways keeps a banner as wide as the portrait screen, centred.
    const float width = std::min(screenSize.x, std::round(screenSize.y * kPortraitAspect));
    // At 1920 x 1080 the width is 608, x is 656 and the height 95; at 1080 x 1920 the banner fills
    // the width and is 169 high.
    return {std::round((screenSize.x - width) * 0.5f), 0.0f, width, std::round(width / kBannerAspect)};
}

// Goes below zero once the video has run its length, until Update ends it; Draw therefore clamps
// it.
double AdOverlay::RewardLeft() const { return network_.timings().rewardedLength - network_.onScreenFor(); }

void AdOverlay::Draw(UiRenderer& ui, engine::Vector2 screenSize) const {
    const auto text = [&](float share) { return static_cast<int>(std::round(screenSize.x * share)); };
    ui.Begin(screenSize);
    if (network_.bannerVisible() && !covering()) {
        const engine::Rect banner = Banner(screenSize);
        ui.FillRect(banner, kBanner);
        ui.Label(banner, "Advertisement", text(0.04f), kInk);
    }
    if (covering()) {
        const bool rewarded = network_.adOnScreen() == AdKind::RewardedVideo;
        // Painted back to front: the curtain first, then the card and the button over it.
        ui.FillRect({0.0f, 0.0f, screenSize.x, screenSize.y}, kCurtain);
        const engine::Rect card{screenSize.x * 0.1f, screenSize.y * 0.35f, screenSize.x * 0.8f, screenSize.y * 0.3f};
        ui.FillRect(card, kCard);
        ui.Label({card.x, card.y + card.height * 0.5f, card.width, card.height * 0.5f},
                 rewarded ? "Rewarded video" : "Advertisement", text(0.07f), kInk);
        // Rounded up, so 4.2 seconds left reads "5 s" and "0 s" appears only when the time is up.
        const std::string detail =
            rewarded ? "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(RewardLeft(), 0.0)))) + " s"
                     : "Close to go on";
        ui.Label({card.x, card.y, card.width, card.height * 0.5f}, detail, text(0.05f), kInk);
        const engine::Rect close = CloseButton(screenSize);
        ui.FillRect(close, kButton);
        ui.Label(close, "X", text(0.07f), kInk);
    }
    ui.End();
}

}  // namespace render
