#pragma once
// Registers the device for push messages: keeps the registration token the push platform hands
// out (read by the attribution start) and logs the sender of each incoming message. Survives
// scene loads.

#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/push/push_messaging.h"

namespace game {

class NotificationRegisterHandler : public engine::Component,
                                    public platform::push::TokenReceivedListener,
                                    public platform::push::MessageReceivedListener {
public:
    std::string pushToken;  // empty until a token arrives
    static engine::Ref<NotificationRegisterHandler> instance;

    void Awake() override;
    void Start() override;

    // TokenReceivedListener
    void OnTokenReceived(platform::push::PushMessaging& sender,
                         const platform::push::TokenReceivedEventArgs& token) override;
    // MessageReceivedListener
    void OnMessageReceived(platform::push::PushMessaging& sender,
                           const platform::push::MessageReceivedEventArgs& e) override;

    static void Describe(engine::TypeBuilder<NotificationRegisterHandler>& type);
};

}  // namespace game
