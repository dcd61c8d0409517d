#pragma once
// The three kinds of advertisement the network serves.

#include <optional>
#include <string_view>

namespace platform::ads {

enum class AdKind { Interstitial, RewardedVideo, BannerBottom };

inline constexpr AdKind kAllAdKinds[] = {AdKind::Interstitial, AdKind::RewardedVideo, AdKind::BannerBottom};

// "interstitial", "rewarded", "banner": the names the headless script and the logs use.
[[nodiscard]] std::string_view ToString(AdKind kind) noexcept;
[[nodiscard]] std::optional<AdKind> ParseAdKind(std::string_view name) noexcept;

}  // namespace platform::ads
