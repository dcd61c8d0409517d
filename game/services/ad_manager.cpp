/*
 * Keeps one ad component across scene loads and passes the game's ad requests to the network.
 * Awake settles the app key and the clock, and Start then initialises the ad kinds with that key
 * and registers this component as listener. The show methods ask for an ad and return; the outcome
 * arrives later through the callbacks, where a closed interstitial restarts the pause and a
 * finished rewarded video sets the reward flag.
 */
#include "game/services/ad_manager.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/services/analytic_event_handler.h"
#include "platform/ads/ad_network.h"

namespace game {
namespace {

using platform::ads::AdKind;
using platform::ads::AdNetwork;

const char* ToText(bool value) { return value ? "True" : "False"; }

// A float in general format with up to seven significant digits ("60", "59.98333", "1E+07").
std::string GeneralFormat(float value) {
    // Large enough: with seven significant digits a float takes at most 13 characters, as in
    // -1.234567e-38, plus the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    std::string result(text);
    for (char& c : result)
        if (c == 'e') c = 'E';
    return result;
}

}  // namespace

engine::Ref<AdManager> AdManager::instance;

GK_REGISTER_COMPONENT(AdManager);

void AdManager::Describe(engine::TypeBuilder<AdManager>& type) {
    type.Field("app_key_android", &AdManager::app_key_android)
        .Field("app_key_ios", &AdManager::app_key_ios)
        .Field("app_key", &AdManager::app_key)
        .Field("adShownFrequency", &AdManager::adShownFrequency)
        .Method("InitializeAds", &AdManager::InitializeAds)
        .Method("ShowBannerBottom", &AdManager::ShowBannerBottom)
        .Method("ShowInterstitial", &AdManager::ShowInterstitial)
        .Method("ShowRewarded", &AdManager::ShowRewarded);
}

float AdManager::GameClock() const { return engine().time().time; }

void AdManager::Awake() {
    if (instance) {
        // The copy a reloaded main scene brings along; the first one keeps its clock and flag.
        engine().Destroy(*this);
        return;
    }
    instance = engine::RefTo(this);
    engine().DontDestroyOnLoad(gameObject());
    // Starts the first pause at wake-up: waking at 2 s with a frequency of 60 allows no
    // interstitial before 62 s.
    lastAdShownTime = GameClock();
    // The account's keys may live in the settings instead of the scene.
    const engine::Settings& settings = engine().settings();
    // A key set in the scene wins; the settings fill in an empty one.
    if (app_key_android.empty()) app_key_android = settings.GetString("ads.appKeyAndroid");
    if (app_key_ios.empty()) app_key_ios = settings.GetString("ads.appKeyIos");
    switch (engine().application().platform) {
        case engine::RuntimePlatform::Android: app_key = app_key_android; break;
        case engine::RuntimePlatform::IPhonePlayer: app_key = app_key_ios; break;
        // Leaves app_key as the scene set it.
        case engine::RuntimePlatform::Other: break;
    }
}

void AdManager::Start() { InitializeAds(); }

void AdManager::InitializeAds() {
    engine::Log::Info("#ADS ads are initializing...");
    AdNetwork& network = AdNetwork::For(engine());
    network.Initialize(app_key, AdKind::Interstitial);
    network.Initialize(app_key, AdKind::RewardedVideo);
    network.Initialize(app_key, AdKind::BannerBottom);
    // Held weakly by the network, through this component's own ownership.
    const std::shared_ptr<engine::Object> self = shared_from_this();
    // Each listener pointer shares the component's ownership count but points at its listener
    // part, so no second owner is created that would delete the component again.
    network.SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener>(self, this));
    network.SetInterstitialListener(std::shared_ptr<InterstitialListener>(self, this));
}

bool AdManager::IsAvailableInterstitial() {
    const float elapsed = GameClock() - lastAdShownTime;
    engine::Log::Info("#ADS interstitial availability checking..");
    // Reaching the frequency exactly is enough: after a close at 100 s, 159.5 s is too early and
    // 160 s passes. The network is not asked while the pause still runs.
    const bool timeCondition = static_cast<double>(elapsed) >= adShownFrequency;
    engine::Log::Info("#ADS interstitial, elapsed time is: #" + GeneralFormat(elapsed) +
                      "#, And elapsed time condition is <===" + ToText(timeCondition) + "==>");
    if (timeCondition && AdNetwork::For(engine()).IsLoaded(AdKind::Interstitial)) {
        engine::Log::Info("#ADS interstitial availibility is <===TRUE===>");
        return true;
    }
    engine::Log::Info("#ADS interstitial availibility is <===FALSE===>");
    return false;
}

// Does not restart the pause itself; OnInterstitialClosed does, so the time spent watching is not
// counted towards it.
void AdManager::ShowInterstitial() {
    if (!IsAvailableInterstitial()) return;
    AdNetwork::For(engine()).Show(AdKind::Interstitial);
    engine::Log::Info("#ADS interstitial ads shown.");
}

bool AdManager::IsAvailableRewarded() {
    AdNetwork& network = AdNetwork::For(engine());
    engine::Log::Info(std::string("#ADS rewarded availability checking.....Result is:  <===") +
                      ToText(network.IsLoaded(AdKind::RewardedVideo)) + "===>");
    return network.IsLoaded(AdKind::RewardedVideo);
}

// Grants nothing by itself: the reward flag is set later, in OnRewardedVideoFinished.
void AdManager::ShowRewarded() {
    if (!IsAvailableRewarded()) return;
    AdNetwork::For(engine()).Show(AdKind::RewardedVideo);
    engine::Log::Info("#ADS rewarded video shown");
}

void AdManager::ShowBannerBottom() {
    // Checked once, before the wait begins; WaitForBanner does not look at the connection again.
    if (engine().application().internetReachability == engine::NetworkReachability::NotReachable) {
        engine::Log::Info("#ADS there is no internet access for banner ads");
        return;
    }
    engine::Log::Info("#ADS banner ads requesting..");
    StartCoroutine(WaitForBanner());
}

// Polls once per frame with no time limit, so the banner appears whenever it has loaded. One that
// is already loaded is shown without waiting a frame.
engine::Routine AdManager::WaitForBanner() {
    engine::Log::Info("#ADS banner ads numerator runned");
    AdNetwork& network = AdNetwork::For(engine());
    while (!network.IsLoaded(AdKind::BannerBottom)) co_await engine::NextFrame{};
    network.Show(AdKind::BannerBottom);
    engine::Log::Info("#ADS bottom banner shown");
}

void AdManager::OnInterstitialClosed() {
    lastAdShownTime = GameClock();
    if (AnalyticEventHandler::instance) ++AnalyticEventHandler::instance->adCountInterstitial;
    engine::Log::Info("#ADS interstitial closed. Last ad shown time updated");
}

// The network's amount and name are ignored. The flag is a single bool, so two videos finished
// before it is cleared count as one reward.
void AdManager::OnRewardedVideoFinished(double /*amount*/, const std::string& /*name*/) {
    // What the player gets is decided by the routine that waits for the flag.
    deservedReward = true;
    if (AnalyticEventHandler::instance) ++AnalyticEventHandler::instance->adCountRewarded;
    engine::Log::Info("#ADS rewarded video finished");
}

// The network's other notices change nothing: it retries its own loads.
void AdManager::OnRewardedVideoLoaded(bool /*precache*/) {}
void AdManager::OnRewardedVideoFailedToLoad() {}
void AdManager::OnRewardedVideoShowFailed() {}
void AdManager::OnRewardedVideoShown() {}
// Closing a video grants nothing, whatever the argument says.
void AdManager::OnRewardedVideoClosed(bool /*finished*/) {}
void AdManager::OnRewardedVideoExpired() {}
void AdManager::OnRewardedVideoClicked() {}
void AdManager::OnInterstitialLoaded(bool /*precache*/) {}
void AdManager::OnInterstitialFailedToLoad() {}
// Leaves lastAdShownTime alone, so a failed show does not start a new pause.
void AdManager::OnInterstitialShowFailed() {}
void AdManager::OnInterstitialShown() {}
void AdManager::OnInterstitialClicked() {}
void AdManager::OnInterstitialExpired() {}

}  // namespace game
