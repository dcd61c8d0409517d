#pragma once
// The game's settings: content/settings.json (shipped, no secrets) with the player's own settings
// file merged over it, read by dotted keys ("ads.interstitialDelay" is {"ads": {"interstitialDelay"}}).
// Secrets come only from the environment or the user's file, never from the shipped one.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
public:
    // No values and no secrets (tests, tools).
    Settings() = default;

    // Reads the content file, then merges the user's file over it as a JSON merge patch (objects
    // merge key by key, null removes a key). An empty or missing user file is fine. A missing or
    // malformed file, or one that is not a JSON object, gives nullopt and an error naming the file.
    [[nodiscard]] static std::optional<Settings> Load(const std::filesystem::path& contentSettingsFile,
                                                      const std::filesystem::path& userOverrideFile,
                                                      std::string* error);

    // A value of another type than asked for gives the fallback and a warning naming the key.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = "") const;
    [[nodiscard]] double GetNumber(std::string_view key, double fallback) const;
    // A duration: a finite number of at least 0, else the fallback and a warning naming the key.
    [[nodiscard]] double GetSeconds(std::string_view key, double fallback) const;
    [[nodiscard]] bool GetBool(std::string_view key, bool fallback) const;
    [[nodiscard]] bool Has(std::string_view key) const;
    // Creates the objects along the key as needed, replacing any non-object in the way.
    void Set(std::string_view key, nlohmann::json value);

    // The environment variable GRAVELKID_<NAME> first, then "secrets.<name>" of the user's file.
    [[nodiscard]] std::optional<std::string> Secret(std::string_view name) const;
    // "smtp_password" -> "GRAVELKID_SMTP_PASSWORD".
    [[nodiscard]] static std::string SecretEnvironmentVariable(std::string_view name);

private:
    [[nodiscard]] const nlohmann::json* Find(std::string_view key) const;

    nlohmann::json values_ = nlohmann::json::object();
    std::map<std::string, std::string, std::less<>> userSecrets_;
};

// $XDG_CONFIG_HOME/gravelkid/settings.json, else ~/.config/gravelkid/settings.json; empty when
// neither variable gives an absolute folder.
[[nodiscard]] std::filesystem::path DefaultUserSettingsFile();

}  // namespace engine
