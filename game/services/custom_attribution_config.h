#pragma once
// Starts the attribution platform 2 seconds after start with the game's account settings, hands
// it the push token of that moment and reports the login event. Once per launch; survives scene
// loads.
//
// The account's values come from the settings: "attribution.appToken" when the scene leaves
// appToken empty, "attribution.environment" and "attribution.logLevel" over the scene's choice
// when given, "attribution.loginEventToken", and the app secret only from the secret
// "attribution_app_secret" (the environment or the player's own settings file). Without a valid
// app secret attribution stays off, saying so once in the log.

#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/attribution/attribution_config.h"

namespace game {

class CustomAttributionConfig : public engine::Component {
public:
    std::string appToken;
    platform::attribution::AttributionLogLevel logLevel = platform::attribution::AttributionLogLevel::Verbose;
    platform::attribution::AttributionEnvironment environment = platform::attribution::AttributionEnvironment::Sandbox;
    static engine::Ref<CustomAttributionConfig> instance;

    void Awake() override;
    void Start() override;

    void SetAttributionConfig();
    void LoginEventTrack();

    static void Describe(engine::TypeBuilder<CustomAttributionConfig>& type);

private:
    void ReadSettings();
};

}  // namespace game
