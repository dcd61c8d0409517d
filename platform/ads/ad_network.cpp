/*
 * Runs the simulated life of an ad: load, show, close, load again. Each kind has a slot whose
 * loadAt holds the time of its next attempt; ScheduleLoad sets it and Update, a frame hook, calls
 * AttemptLoad once it is due. Show moves a loaded full-screen ad from its slot to onScreen_, and
 * EndFullScreenAd, reached from the manual controls or from auto mode, clears it and schedules the
 * next load.
 */
#include "platform/ads/ad_network.h"

#include <cmath>

#include "engine/content/preferences.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace platform::ads {
namespace {

constexpr const char* kConsentKey = "result_gdpr_sdk";

}  // namespace

AdTimings AdTimings::FromSettings(const engine::Settings& settings) {
    const AdTimings defaults;
    return AdTimings{settings.GetSeconds("ads.loadDelay", defaults.loadDelay),
                     settings.GetSeconds("ads.rewardedLength", defaults.rewardedLength),
                     settings.GetSeconds("ads.interstitialLength", defaults.interstitialLength)};
}

AdNetwork& AdNetwork::For(engine::Engine& engine) {
    return engine.Service<AdNetwork>([&engine] {
        // Plain new, because std::make_unique could not reach the private constructor. The hook
        // keeps a raw pointer, so the network must outlive the last frame the engine runs.
        auto* network = new AdNetwork(engine, AdTimings::FromSettings(engine.settings()));
        engine.AddFrameHook([network] { network->Update(); });
        return network;
    });
}

AdNetwork::~AdNetwork() = default;

double AdNetwork::Now() const { return engine_.time().elapsed; }

template <class Listener, class Call>
void AdNetwork::Post(const std::weak_ptr<Listener>& listener, Call call) {
    // The weak pointer is copied now and locked at delivery: registering another listener in
    // between does not redirect a call already posted, and the lock keeps the target alive during
    // the call.
    engine_.PostToMainThread([listener, call = std::move(call)] {
        if (auto target = listener.lock()) call(*target);
    });
}

void AdNetwork::Initialize(std::string_view appKey, AdKind kind) {
    // The record and the consent are updated on every call, even one that is then rejected for an
    // empty key or ignored as a repeat. A missing consent answer reads as 0, so not personalised.
    initialisations_.push_back({kind, std::string(appKey)});
    personalised_ = engine_.preferences().GetInt(kConsentKey, 0) == 1;
    if (appKey.empty()) {
        engine::Log::Error("Ad network: " + std::string(ToString(kind)) +
                           " initialised without an app key; it will not load");
        return;
    }
    Slot& s = slot(kind);
    // Without this, a repeat call would push back a waiting load or schedule one for an ad already
    // loaded.
    if (s.initialised) return;
    s.initialised = true;
    ScheduleLoad(kind);
}

void AdNetwork::SetRewardedVideoListener(std::weak_ptr<RewardedVideoListener> listener) {
    rewardedListener_ = std::move(listener);
}

void AdNetwork::SetInterstitialListener(std::weak_ptr<InterstitialListener> listener) {
    interstitialListener_ = std::move(listener);
}

bool AdNetwork::IsLoaded(AdKind kind) const { return slot(kind).loaded; }

bool AdNetwork::Show(AdKind kind) {
    Slot& s = slot(kind);
    // The banner keeps its loaded flag and never takes onScreen_, so it can be shown beside a
    // full-screen ad, and showing it again only raises the count.
    if (kind == AdKind::BannerBottom) {
        if (!s.loaded) return false;
        bannerVisible_ = true;
        ++s.shows;
        return true;
    }
    const bool rewarded = kind == AdKind::RewardedVideo;
    // A refusal because another ad is on screen leaves this kind loaded, so it can be shown later.
    if (!s.loaded || onScreen_) {
        if (rewarded)
            Post(rewardedListener_, [](RewardedVideoListener& l) { l.OnRewardedVideoShowFailed(); });
        else
            Post(interstitialListener_, [](InterstitialListener& l) { l.OnInterstitialShowFailed(); });
        return false;
    }
    s.loaded = false;
    ++s.shows;
    onScreen_ = kind;
    onScreenSince_ = Now();
    if (rewarded)
        Post(rewardedListener_, [](RewardedVideoListener& l) { l.OnRewardedVideoShown(); });
    else
        Post(interstitialListener_, [](InterstitialListener& l) { l.OnInterstitialShown(); });
    return true;
}

bool AdNetwork::FinishRewarded() {
    if (onScreen_ != AdKind::RewardedVideo) return false;
    EndFullScreenAd(true);
    return true;
}

bool AdNetwork::SkipRewarded() {
    if (onScreen_ != AdKind::RewardedVideo) return false;
    EndFullScreenAd(false);
    return true;
}

bool AdNetwork::CloseInterstitial() {
    if (onScreen_ != AdKind::Interstitial) return false;
    EndFullScreenAd(false);
    return true;
}

// Needs an ad on screen, since onScreen_ is dereferenced unchecked. The flag matters only for a
// rewarded video; an interstitial closes the same way with either value.
void AdNetwork::EndFullScreenAd(bool rewardedToItsEnd) {
    const AdKind kind = *onScreen_;
    onScreen_.reset();
    if (kind == AdKind::RewardedVideo) {
        if (rewardedToItsEnd)
            Post(rewardedListener_,
                 [](RewardedVideoListener& l) { l.OnRewardedVideoFinished(kRewardAmount, kRewardName); });
        Post(rewardedListener_,
             [rewardedToItsEnd](RewardedVideoListener& l) { l.OnRewardedVideoClosed(rewardedToItsEnd); });
    } else {
        Post(interstitialListener_, [](InterstitialListener& l) { l.OnInterstitialClosed(); });
    }
    ScheduleLoad(kind);
}

void AdNetwork::SetFill(AdKind kind, bool fill) {
    Slot& s = slot(kind);
    s.fill = fill;
    // With nothing loaded only the flag changes, and the next attempt reads it. An ad on screen
    // has already left its slot, so it plays on.
    if (fill || !s.loaded) return;
    s.loaded = false;
    switch (kind) {
        case AdKind::Interstitial:
            Post(interstitialListener_, [](InterstitialListener& l) { l.OnInterstitialExpired(); });
            break;
        case AdKind::RewardedVideo:
            Post(rewardedListener_, [](RewardedVideoListener& l) { l.OnRewardedVideoExpired(); });
            break;
        case AdKind::BannerBottom: bannerVisible_ = false; break;
    }
    // Tries again, and fails, until the fill is back on.
    ScheduleLoad(kind);
}

double AdNetwork::onScreenFor() const { return onScreen_ ? Now() - onScreenSince_ : 0.0; }

void AdNetwork::ScheduleLoad(AdKind kind) { slot(kind).loadAt = Now() + timings_.loadDelay; }

void AdNetwork::AttemptLoad(AdKind kind) {
    Slot& s = slot(kind);
    // Cleared first, or after a successful load the old time would stay due and Update would load
    // again every frame. With the default delay of 2 seconds, a failure at 12 is retried at 14.
    s.loadAt.reset();
    if (!s.fill) {
        if (kind == AdKind::Interstitial)
            Post(interstitialListener_, [](InterstitialListener& l) { l.OnInterstitialFailedToLoad(); });
        else if (kind == AdKind::RewardedVideo)
            Post(rewardedListener_, [](RewardedVideoListener& l) { l.OnRewardedVideoFailedToLoad(); });
        ScheduleLoad(kind);
        return;
    }
    s.loaded = true;
    if (kind == AdKind::Interstitial)
        Post(interstitialListener_, [](InterstitialListener& l) { l.OnInterstitialLoaded(false); });
    else if (kind == AdKind::RewardedVideo)
        Post(rewardedListener_, [](RewardedVideoListener& l) { l.OnRewardedVideoLoaded(false); });
}

void AdNetwork::Update() {
    const double now = Now();
    for (AdKind kind : kAllAdKinds) {
        const Slot& s = slot(kind);
        if (s.loadAt && engine::IsDue(now, *s.loadAt)) AttemptLoad(kind);
    }
    // Runs after the loads, so an ad closed here cannot load again before the next frame, even
    // with a zero delay. By default a rewarded video shown at 20 closes at 35.
    if (autoMode_ && onScreen_) {
        const double length =
            *onScreen_ == AdKind::RewardedVideo ? timings_.rewardedLength : timings_.interstitialLength;
        if (engine::IsDue(now, onScreenSince_ + length)) EndFullScreenAd(true);
    }
}

}  // namespace platform::ads
