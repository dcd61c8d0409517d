#pragma once
// What the network tells its rewarded-video listener. Every call arrives on the engine's main
// thread, at a frame.

#include <string>

namespace platform::ads {

class RewardedVideoListener {
public:
    virtual void OnRewardedVideoLoaded(bool precache) = 0;
    virtual void OnRewardedVideoFailedToLoad() = 0;
    virtual void OnRewardedVideoShowFailed() = 0;
    virtual void OnRewardedVideoShown() = 0;
    virtual void OnRewardedVideoFinished(double amount, const std::string& name) = 0;
    virtual void OnRewardedVideoClosed(bool finished) = 0;
    virtual void OnRewardedVideoExpired() = 0;
    virtual void OnRewardedVideoClicked() = 0;

protected:
    ~RewardedVideoListener() = default;
};

}  // namespace platform::ads
