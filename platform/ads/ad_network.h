#pragma once
// A simulated ad mediation network with the interface of a real one: initialise each ad kind with
// the app key, register the listeners, ask whether a kind is loaded, show it.
//
// Simulation, all in the engine's game time (so every run replays exactly):
//   - a kind loads `loadDelay` seconds after it is initialised and again after each show closes;
//     with its fill off a load attempt fails (failed-to-load) and is retried after the same delay;
//   - an interstitial stays on screen until CloseInterstitial();
//   - a rewarded video stays on screen until FinishRewarded() (finished, then closed(true)) or
//     SkipRewarded() (closed(false) only);
//   - in auto mode every ad on screen closes by itself after its length, a rewarded video as
//     watched to its end;
//   - the bottom banner stays loaded and visible once shown; there is one full-screen ad at a time.
// Like a real SDK it reads the player's stored consent answer ("result_gdpr_sdk") itself at each
// initialisation and serves personalised ads only when the answer is 1.
//
// The network runs in one of the engine's per-frame phases, on the main thread, and every call
// it makes to a listener is posted to the engine's main-thread queue: a listener hears of an event
// at the start of the next frame, never inside the call that caused it. Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_kind.h"
#include "platform/ads/interstitial_listener.h"
#include "platform/ads/rewarded_video_listener.h"

namespace engine {
class Engine;
class Settings;
}  // namespace engine

namespace platform::ads {

// Read from the settings "ads.loadDelay", "ads.rewardedLength" and "ads.interstitialLength".
struct AdTimings {
    double loadDelay = 2.0;
    double rewardedLength = 15.0;
    double interstitialLength = 5.0;

    // A missing key keeps its default; a negative or non-numeric one warns and keeps it too.
    [[nodiscard]] static AdTimings FromSettings(const engine::Settings& settings);
};

struct Initialisation {
    AdKind kind;
    std::string appKey;
};

class AdNetwork {
public:
    // The engine's network. The first call reads the timings from the engine's settings and adds
    // the network to the engine's frame; it lives as long as the engine.
    static AdNetwork& For(engine::Engine& engine);

    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;
    ~AdNetwork();

    // --- what the game calls ---
    // The first initialisation of a kind with a key starts its first load; an empty key is an
    // error and the kind never loads.
    void Initialize(std::string_view appKey, AdKind kind);
    // Listeners are held weakly: one that is gone hears nothing.
    void SetRewardedVideoListener(std::weak_ptr<RewardedVideoListener> listener);
    void SetInterstitialListener(std::weak_ptr<InterstitialListener> listener);
    [[nodiscard]] bool IsLoaded(AdKind kind) const;
    // Shows a loaded ad; false (with show-failed for a full-screen kind) when none is loaded or
    // another full-screen ad is on screen.
    bool Show(AdKind kind);

    // --- controls for a front-end or the headless script; false when there is nothing to do ---
    [[nodiscard]] bool FinishRewarded();
    [[nodiscard]] bool SkipRewarded();
    [[nodiscard]] bool CloseInterstitial();
    // Off: the network never loads that kind, and a loaded one expires (a shown banner goes).
    void SetFill(AdKind kind, bool fill);
    void SetAutoMode(bool on) noexcept { autoMode_ = on; }

    // --- what a front-end or a test may look at ---
    [[nodiscard]] std::optional<AdKind> adOnScreen() const noexcept { return onScreen_; }
    // Seconds the ad on screen has been shown, 0 when none is.
    [[nodiscard]] double onScreenFor() const;
    [[nodiscard]] bool bannerVisible() const noexcept { return bannerVisible_; }
    [[nodiscard]] bool fill(AdKind kind) const { return slot(kind).fill; }
    [[nodiscard]] bool autoMode() const noexcept { return autoMode_; }
    // The consent read at the last initialisation.
    [[nodiscard]] bool personalised() const noexcept { return personalised_; }
    [[nodiscard]] const std::vector<Initialisation>& initialisations() const noexcept { return initialisations_; }
    [[nodiscard]] int showCount(AdKind kind) const { return slot(kind).shows; }
    [[nodiscard]] const AdTimings& timings() const noexcept { return timings_; }

    // What a finished rewarded video reports as its reward.
    static constexpr double kRewardAmount = 1.0;
    static constexpr const char* kRewardName = "reward";

private:
    struct Slot {
        bool initialised = false;
        bool fill = true;
        bool loaded = false;
        std::optional<double> loadAt;  // game time of the next load attempt
        int shows = 0;
    };

    AdNetwork(engine::Engine& engine, AdTimings timings) : engine_(engine), timings_(timings) {}
    void Update();
    void AttemptLoad(AdKind kind);
    void ScheduleLoad(AdKind kind);
    void EndFullScreenAd(bool rewardedToItsEnd);
    [[nodiscard]] double Now() const;
    [[nodiscard]] Slot& slot(AdKind kind) { return slots_[static_cast<std::size_t>(kind)]; }
    [[nodiscard]] const Slot& slot(AdKind kind) const { return slots_[static_cast<std::size_t>(kind)]; }

    // Delivers a call to the listener at the next frame, if it is still there then.
    template <class Listener, class Call>
    void Post(const std::weak_ptr<Listener>& listener, Call call);

    engine::Engine& engine_;
    AdTimings timings_;
    std::array<Slot, 3> slots_{};
    std::weak_ptr<RewardedVideoListener> rewardedListener_;
    std::weak_ptr<InterstitialListener> interstitialListener_;
    std::optional<AdKind> onScreen_;
    double onScreenSince_ = 0.0;
    bool bannerVisible_ = false;
    bool autoMode_ = false;
    bool personalised_ = false;
    std::vector<Initialisation> initialisations_;
};

}  // namespace platform::ads
