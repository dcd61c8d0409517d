/*
 * Turns ad callbacks into short texts that a test can compare as one ordered list. Each override
 * builds its text and hands it to Add, which appends to a single list, so the order between
 * interstitial and rewarded calls is kept. Names() gives the texts alone, calls() also the frame
 * and thread, and Clear() starts a new stretch of a test.
 */
#pragma once
// A listener for both ad kinds that writes down every call it gets, with the frame and thread.

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "platform/ads/interstitial_listener.h"
#include "platform/ads/rewarded_video_listener.h"

namespace platform::ads::testing {

class ListenerRecorder final : public RewardedVideoListener, public InterstitialListener {
public:
    struct Call {
        std::string what;
        int64_t frame;
        std::thread::id thread;
    };

    explicit ListenerRecorder(const engine::Engine& engine) : engine_(engine) {}

    void OnRewardedVideoLoaded(bool precache) override {
        Add(std::string("rewarded loaded ") + (precache ? "precache" : "full"));
    }
    void OnRewardedVideoFailedToLoad() override { Add("rewarded failed to load"); }
    void OnRewardedVideoShowFailed() override { Add("rewarded show failed"); }
    void OnRewardedVideoShown() override { Add("rewarded shown"); }
    void OnRewardedVideoFinished(double amount, const std::string& name) override {
        // The amount is cut to a whole number, so 1.0 with the name "reward" gives "rewarded
        // finished 1 reward", and 1.9 would read the same.
        Add("rewarded finished " + std::to_string(static_cast<int>(amount)) + " " + name);
    }
    void OnRewardedVideoClosed(bool finished) override {
        Add(std::string("rewarded closed ") + (finished ? "finished" : "early"));
    }
    void OnRewardedVideoExpired() override { Add("rewarded expired"); }
    void OnRewardedVideoClicked() override { Add("rewarded clicked"); }
    void OnInterstitialLoaded(bool precache) override {
        Add(std::string("interstitial loaded ") + (precache ? "precache" : "full"));
    }
    void OnInterstitialFailedToLoad() override { Add("interstitial failed to load"); }
    void OnInterstitialShowFailed() override { Add("interstitial show failed"); }
    void OnInterstitialShown() override { Add("interstitial shown"); }
    void OnInterstitialClosed() override { Add("interstitial closed"); }
    void OnInterstitialClicked() override { Add("interstitial clicked"); }
    void OnInterstitialExpired() override { Add("interstitial expired"); }

    // A reference to the live list: Clear() and later callbacks change what the caller sees.
    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
    [[nodiscard]] std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& call : calls_) names.push_back(call.what);
        return names;
    }
    void Clear() { calls_.clear(); }

private:
    void Add(std::string what) {
        // Frame and thread are read inside the callback, so they tell when and where it ran, not
        // when its cause happened.
        calls_.push_back({std::move(what), engine_.time().frameCount, std::this_thread::get_id()});
    }

    // Held by reference, so the engine must outlive the last callback.
    const engine::Engine& engine_;
    std::vector<Call> calls_;
};

}  // namespace platform::ads::testing
