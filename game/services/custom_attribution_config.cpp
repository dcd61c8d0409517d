/*
 * Prepares the attribution account data and starts the platform after a delay. Awake merges the
 * settings into the scene's fields, Start schedules SetAttributionConfig, and that method fetches
 * the secret, starts the platform, passes the push token and tracks the login. A missing or
 * malformed secret ends the sequence before the platform is touched.
 */
#include "game/services/custom_attribution_config.h"

#include <optional>
#include <string_view>

#include "engine/content/field_codec.h"
#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/services/notification_register_handler.h"
#include "platform/attribution/app_secret.h"
#include "platform/attribution/attribution_platform.h"

namespace game {
namespace {

using platform::attribution::AppSecret;
using platform::attribution::AttributionConfig;
using platform::attribution::AttributionPlatform;

// Seconds. The wait also gives NotificationRegisterHandler time to receive a token before it is
// read.
constexpr float kStartDelay = 2.0f;
constexpr const char* kAppSecretName = "attribution_app_secret";

// A setting that names a value of E replaces `value`; one that names none warns and leaves it.
template <class E>
void ReadEnumSetting(const engine::Settings& settings, std::string_view key, E& value) {
    // An absent setting is no error: the value stays and nothing is logged.
    if (!settings.Has(key)) return;
    const std::string name = settings.GetString(key);
    std::string names;
    // The match is exact, including case. Names passed over are gathered for the warning, so two
    // names A and B that both fail give "A, B"; a match returns before the warning is reached.
    for (const auto& [v, n] : engine::EnumNames<E>::values) {
        if (n == name) {
            value = v;
            return;
        }
        names += (names.empty() ? "" : ", ") + std::string(n);
    }
    engine::Log::Warning("Setting \"" + std::string(key) + "\" must be one of " + names + "; keeping the scene's");
}

// Names the places where the secret may be set, for the warnings; the secret's value never enters
// this text.
std::string SecretSources() {
    return engine::Settings::SecretEnvironmentVariable(kAppSecretName) + " or \"secrets." + kAppSecretName +
           "\" of the user's settings file";
}

}  // namespace

engine::Ref<CustomAttributionConfig> CustomAttributionConfig::instance;

GK_REGISTER_COMPONENT(CustomAttributionConfig);

void CustomAttributionConfig::Describe(engine::TypeBuilder<CustomAttributionConfig>& type) {
    type.Field("appToken", &CustomAttributionConfig::appToken)
        .Field("logLevel", &CustomAttributionConfig::logLevel)
        .Field("environment", &CustomAttributionConfig::environment)
        .Method("SetAttributionConfig", &CustomAttributionConfig::SetAttributionConfig)
        .Method("LoginEventTrack", &CustomAttributionConfig::LoginEventTrack);
}

void CustomAttributionConfig::Awake() {
    if (instance) {
        // The copy a reloaded scene brings along; the attribution start is the first one's.
        engine().Destroy(*this);
        return;
    }
    instance = engine::RefTo(this);
    engine().DontDestroyOnLoad(gameObject());
    ReadSettings();
}

void CustomAttributionConfig::ReadSettings() {
    const engine::Settings& settings = engine().settings();
    // Here the scene wins and the setting only fills a gap, the reverse of the two enum settings
    // below.
    if (appToken.empty()) appToken = settings.GetString("attribution.appToken");
    ReadEnumSetting(settings, "attribution.environment", environment);
    ReadEnumSetting(settings, "attribution.logLevel", logLevel);
}

// The call is made by name, with the same string that Describe registers, so a rename has to
// change both.
void CustomAttributionConfig::Start() { Invoke("SetAttributionConfig", kStartDelay); }

void CustomAttributionConfig::SetAttributionConfig() {
    // Read at the moment of use and kept nowhere else; no line below may carry it.
    const std::optional<std::string> secretText = engine().settings().Secret(kAppSecretName);
    // Empty in two cases, no text or text that does not parse; secretText tells them apart for the
    // warning.
    const std::optional<AppSecret> secret = secretText ? AppSecret::Parse(*secretText) : std::nullopt;
    if (!secret) {
        engine::Log::Warning(secretText ? "Attribution is off: the app secret (" + SecretSources() +
                                              ") is not five whole numbers separated by commas"
                                        : "Attribution is off: no app secret; set " + SecretSources());
        return;
    }
    // Log level and secret are set on the config before Start receives it.
    AttributionConfig config(appToken, environment);
    config.SetLogLevel(logLevel);
    config.SetAppSecret(*secret);
    AttributionPlatform& platform = AttributionPlatform::For(engine());
    platform.Start(config);
    // A missing handler or a token that has not arrived both give an empty string. The token is
    // read just this once, so one that arrives later is not passed on from here.
    platform.SetPushToken(NotificationRegisterHandler::instance ? NotificationRegisterHandler::instance->pushToken
                                                                : std::string());
    LoginEventTrack();
}

// The event token is looked up at each call, not kept in a field.
void CustomAttributionConfig::LoginEventTrack() {
    AttributionPlatform::For(engine()).TrackEvent(engine().settings().GetString("attribution.loginEventToken"));
}

}  // namespace game
