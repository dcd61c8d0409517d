#pragma once
// The game's side of advertising: initialises the ad network with the platform's app key, paces
// interstitials, requests the bottom banner, and turns a rewarded video watched to its end into
// `deservedReward`, which the reward routines poll and clear. Survives scene loads.

#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "platform/ads/interstitial_listener.h"
#include "platform/ads/rewarded_video_listener.h"

namespace game {

class AdManager : public engine::Component,
                  public platform::ads::RewardedVideoListener,
                  public platform::ads::InterstitialListener {
public:
    static engine::Ref<AdManager> instance;

    std::string app_key_android;
    std::string app_key_ios;
    std::string app_key;
    double adShownFrequency = 60.0;  // seconds between an interstitial's close and the next one
    bool deservedReward = false;     // set here when a video finishes; cleared by the consumer
    float lastAdShownTime = 0.0f;    // game clock when the current interstitial pause began

    void Awake() override;
    void Start() override;

    void InitializeAds();
    void ShowBannerBottom();
    void ShowInterstitial();
    [[nodiscard]] bool IsAvailableInterstitial();
    void ShowRewarded();
    [[nodiscard]] bool IsAvailableRewarded();

    // RewardedVideoListener
    void OnRewardedVideoLoaded(bool precache) override;
    void OnRewardedVideoFailedToLoad() override;
    void OnRewardedVideoShowFailed() override;
    void OnRewardedVideoShown() override;
    void OnRewardedVideoFinished(double amount, const std::string& name) override;
    void OnRewardedVideoClosed(bool finished) override;
    void OnRewardedVideoExpired() override;
    void OnRewardedVideoClicked() override;

    // InterstitialListener
    void OnInterstitialLoaded(bool precache) override;
    void OnInterstitialFailedToLoad() override;
    void OnInterstitialShowFailed() override;
    void OnInterstitialShown() override;
    void OnInterstitialClosed() override;
    void OnInterstitialClicked() override;
    void OnInterstitialExpired() override;

    static void Describe(engine::TypeBuilder<AdManager>& type);

private:
    engine::Routine WaitForBanner();
    [[nodiscard]] float GameClock() const;
};

}  // namespace game
