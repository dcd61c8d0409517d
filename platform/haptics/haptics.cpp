/*
 * Keeps one process-wide device whose record grows before the observer is called, so an observer
 * reading the record finds the new notification already at its end.
 */
#include "platform/haptics/haptics.h"

namespace platform::haptics {

std::string_view ToString(HapticNotification notification) noexcept {
    switch (notification) {
        case HapticNotification::Success: return "success";
        case HapticNotification::Error: return "error";
    }
    return "unknown";
}

Haptics& Haptics::Device() {
    static Haptics device;
    return device;
}

void Haptics::Notify(HapticNotification notification) {
    notifications_.push_back(notification);
    if (observer_) observer_(notification);
}

}  // namespace platform::haptics
