#pragma once
// What the attribution platform is started with: the app token, the environment, how much the
// platform logs and, optionally, the app secret that signs its requests.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/enum_names.h"
#include "platform/attribution/app_secret.h"

namespace platform::attribution {

enum class AttributionEnvironment { Sandbox, Production };

// From the most detailed to none at all; a line is written when its level is at least the
// configured one.
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

class AttributionConfig {
public:
    AttributionConfig(std::string appToken, AttributionEnvironment environment)
        : appToken_(std::move(appToken)), environment_(environment) {}

    void SetLogLevel(AttributionLogLevel level) noexcept { logLevel_ = level; }
    void SetAppSecret(const AppSecret& secret) noexcept { appSecret_ = secret; }

    [[nodiscard]] const std::string& appToken() const noexcept { return appToken_; }
    [[nodiscard]] AttributionEnvironment environment() const noexcept { return environment_; }
    [[nodiscard]] AttributionLogLevel logLevel() const noexcept { return logLevel_; }
    [[nodiscard]] const std::optional<AppSecret>& appSecret() const noexcept { return appSecret_; }

private:
    std::string appToken_;
    AttributionEnvironment environment_;
    AttributionLogLevel logLevel_ = AttributionLogLevel::Info;
    std::optional<AppSecret> appSecret_;
};

}  // namespace platform::attribution

template <>
struct engine::EnumNames<platform::attribution::AttributionEnvironment> {
    using Type = platform::attribution::AttributionEnvironment;
    static constexpr std::pair<Type, std::string_view> values[] = {
        {Type::Sandbox, "Sandbox"},
        {Type::Production, "Production"},
    };
};

template <>
struct engine::EnumNames<platform::attribution::AttributionLogLevel> {
    using Type = platform::attribution::AttributionLogLevel;
    static constexpr std::pair<Type, std::string_view> values[] = {
        {Type::Verbose, "Verbose"}, {Type::Debug, "Debug"},   {Type::Info, "Info"},         {Type::Warn, "Warn"},
        {Type::Error, "Error"},     {Type::Assert, "Assert"}, {Type::Suppress, "Suppress"},
    };
};
