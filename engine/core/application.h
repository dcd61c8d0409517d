#pragma once
// What the game may ask of the device: platform, frame rate, reachability and links.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, Other };
enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

[[nodiscard]] const char* ToString(RuntimePlatform platform);

class Application {
public:
    RuntimePlatform platform = RuntimePlatform::Other;
    int targetFrameRate = -1;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalArea;

    [[nodiscard]] bool isMobilePlatform() const {
        return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
    }

    // Every link asked for is recorded; a front-end may hand safe ones to the system (below).
    void OpenURL(const std::string& url);
    [[nodiscard]] const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // Installed by a front-end that can open links; it receives only http, https and market links.
    std::function<void(const std::string&)> urlOpener;

private:
    std::vector<std::string> openedUrls_;
};

// http, https and market links only, without control characters.
[[nodiscard]] bool IsOpenableUrl(const std::string& url);
// What is logged for a link that is not handed on.
inline constexpr const char* kRefusedLinkWarning = "Refusing to open link: not an http, https or market link";

}  // namespace engine
