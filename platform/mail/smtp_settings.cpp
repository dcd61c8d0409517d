/*
 * Fills an SmtpSettings from the game's settings. The host and certificate path are taken as they
 * come, and a bad host is noticed only when a mail is sent, whereas WholeNumber() replaces an
 * unusable port or timeout at once.
 */
#include "platform/mail/smtp_settings.h"

#include <cmath>
#include <string_view>

#include "engine/content/settings.h"
#include "engine/core/log.h"

namespace platform::mail {
namespace {

constexpr const char* kHostKey = "mail.smtpHost";
constexpr const char* kPortKey = "mail.smtpPort";
constexpr const char* kCaFileKey = "mail.caFile";
constexpr const char* kTimeoutKey = "mail.timeoutMs";

// The setting as a whole number in [min, max], or the fallback after a warning naming the key.
[[nodiscard]] long WholeNumber(const engine::Settings& settings, std::string_view key, long min, long max,
                               long fallback) {
    if (!settings.Has(key)) return fallback;
    const double value = settings.GetNumber(key, static_cast<double>(fallback));
    // Tested as a double because casting one that does not fit a long is undefined. For the port,
    // 25.5 fails the floor test and 70000 the range test; NaN fails too, being unequal to itself.
    if (value != std::floor(value) || value < static_cast<double>(min) || value > static_cast<double>(max)) {
        engine::Log::Warning("Settings: \"" + std::string(key) + "\" must be a whole number from " +
                             std::to_string(min) + " to " + std::to_string(max) + "; using " +
                             std::to_string(fallback));
        return fallback;
    }
    return static_cast<long>(value);
}

}  // namespace

SmtpSettings SmtpSettings::FromSettings(const engine::Settings& settings) {
    SmtpSettings smtp;
    smtp.host = settings.GetString(kHostKey);
    smtp.port = static_cast<int>(WholeNumber(settings, kPortKey, 1, 65535, kSubmissionPort));
    smtp.caFile = settings.GetString(kCaFileKey);
    // The upper limit is one day, 86,400,000 ms, which also fits a 32-bit long.
    smtp.timeoutMs = WholeNumber(settings, kTimeoutKey, 1, 24L * 3600 * 1000, kDefaultTimeoutMs);
    // A missing secret becomes an empty password, which SendAsync() refuses.
    smtp.password = settings.Secret(kPasswordSecret).value_or("");
    return smtp;
}

}  // namespace platform::mail
