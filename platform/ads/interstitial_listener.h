#pragma once
// What the network tells its interstitial listener. Every call arrives on the engine's main
// thread, at a frame.

namespace platform::ads {

class InterstitialListener {
public:
    virtual void OnInterstitialLoaded(bool precache) = 0;
    virtual void OnInterstitialFailedToLoad() = 0;
    virtual void OnInterstitialShowFailed() = 0;
    virtual void OnInterstitialShown() = 0;
    virtual void OnInterstitialClosed() = 0;
    virtual void OnInterstitialClicked() = 0;
    virtual void OnInterstitialExpired() = 0;

protected:
    ~InterstitialListener() = default;
};

}  // namespace platform::ads
