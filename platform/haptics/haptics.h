#pragma once
// The device's haptic feedback: the two notification patterns the game uses. Every notification
// is recorded in order; a front-end may watch them to stand in for the motor (flash or shake the
// screen). Main thread only.

#include <functional>
#include <string_view>
#include <vector>

namespace platform::haptics {

enum class HapticNotification { Success, Error };

[[nodiscard]] std::string_view ToString(HapticNotification notification) noexcept;

class Haptics {
public:
    // The one device of the process, as a phone has one motor.
    static Haptics& Device();

    void NotificationSuccess() { Notify(HapticNotification::Success); }
    void NotificationError() { Notify(HapticNotification::Error); }

    [[nodiscard]] const std::vector<HapticNotification>& notifications() const noexcept { return notifications_; }
    void ClearRecord() noexcept { notifications_.clear(); }

    // Called after each notification is recorded; an empty function removes the observer.
    using Observer = std::function<void(HapticNotification)>;
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

private:
    Haptics() = default;
    void Notify(HapticNotification notification);

    std::vector<HapticNotification> notifications_;
    Observer observer_;
};

}  // namespace platform::haptics
