#pragma once
// What the analytics platform's dependency check finds on the device.

#include <optional>
#include <string_view>

namespace platform::analytics {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,        // the services the platform needs are switched off
    UnavailableInvalid,         // installed, but not a valid build
    UnavailableMissing,         // not installed
    UnavailablePermission,      // not allowed to run
    UnavailableUpdating,        // being updated right now
    UnavailableUpdateRequired,  // too old, and could not be updated
    UnavailableOther,
};

inline constexpr DependencyStatus kAllDependencyStatuses[] = {
    DependencyStatus::Available,
    DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,
    DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission,
    DependencyStatus::UnavailableUpdating,
    DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableOther,
};

// "available", "disabled", "invalid", "missing", "permission", "updating", "updateRequired",
// "other": the names the settings use.
[[nodiscard]] std::string_view ToString(DependencyStatus status) noexcept;
[[nodiscard]] std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) noexcept;

}  // namespace platform::analytics
