#include "game/services/notification_register_handler.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

using platform::push::PushMessaging;

engine::Ref<NotificationRegisterHandler> NotificationRegisterHandler::instance;

GK_REGISTER_COMPONENT(NotificationRegisterHandler);

void NotificationRegisterHandler::Describe(engine::TypeBuilder<NotificationRegisterHandler>& /*type*/) {}

void NotificationRegisterHandler::Awake() {
    if (instance) {
        // The copy a reloaded scene brings along; the first one keeps the token.
        engine().Destroy(*this);
        return;
    }
    instance = engine::RefTo(this);
    engine().DontDestroyOnLoad(gameObject());
}

void NotificationRegisterHandler::Start() {
    PushMessaging& push = PushMessaging::For(engine());
    // Held weakly by the platform, through this component's own ownership.
    const std::shared_ptr<engine::Object> self = shared_from_this();
    push.SubscribeTokenReceived(std::shared_ptr<TokenReceivedListener>(self, this));
    push.SubscribeMessageReceived(std::shared_ptr<MessageReceivedListener>(self, this));
}

void NotificationRegisterHandler::OnTokenReceived(PushMessaging& /*sender*/,
                                                  const platform::push::TokenReceivedEventArgs& token) {
    pushToken = token.token;
    // The token identifies the device: it stays out of the log.
    engine::Log::Info("Received Registration Token: ");
}

void NotificationRegisterHandler::OnMessageReceived(PushMessaging& /*sender*/,
                                                    const platform::push::MessageReceivedEventArgs& e) {
    engine::Log::Info("Received a new message from: " + e.message.from);
}

}  // namespace game
