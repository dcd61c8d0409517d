/*
 * Converts ad kinds to names and back; parsing compares against ToString for each kind, so both
 * directions share one set of names and matching is case-sensitive.
 */
#include "platform/ads/ad_kind.h"

namespace platform::ads {

std::string_view ToString(AdKind kind) noexcept {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::RewardedVideo: return "rewarded";
        case AdKind::BannerBottom: return "banner";
    }
    return "unknown";
}

std::optional<AdKind> ParseAdKind(std::string_view name) noexcept {
    for (AdKind kind : kAllAdKinds)
        if (ToString(kind) == name) return kind;
    return std::nullopt;
}

}  // namespace platform::ads
