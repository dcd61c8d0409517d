/*
 * Maps each dependency status to its settings name and back; parsing searches the names ToString
 * gives, so the spelling is kept in one place.
 */
#include "platform/analytics/dependency_status.h"

namespace platform::analytics {

std::string_view ToString(DependencyStatus status) noexcept {
    switch (status) {
        case DependencyStatus::Available: return "available";
        case DependencyStatus::UnavailableDisabled: return "disabled";
        case DependencyStatus::UnavailableInvalid: return "invalid";
        case DependencyStatus::UnavailableMissing: return "missing";
        case DependencyStatus::UnavailablePermission: return "permission";
        case DependencyStatus::UnavailableUpdating: return "updating";
        case DependencyStatus::UnavailableUpdateRequired: return "updateRequired";
        case DependencyStatus::UnavailableOther: return "other";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) noexcept {
    // The match is exact and case-sensitive. A status left out of kAllDependencyStatuses would
    // never parse.
    for (DependencyStatus status : kAllDependencyStatuses)
        if (ToString(status) == name) return status;
    return std::nullopt;
}

}  // namespace platform::analytics
