/*
 * Loads two JSON files into one tree of values and answers lookups by dotted key. Load strips
 * "secrets" from the shipped object, moves the user's secrets into a separate map, and merges what
 * is left, so a loaded tree holds no top-level "secrets". The getters share one walk down the tree
 * and fall back when the key is missing or the type is wrong; Set walks the same way but creates
 * what it lacks. Secret lookups bypass the tree and ask the environment, then the map.
 */
#include "engine/content/settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/content/bounded_file.h"
#include "engine/content/json_reader.h"
#include "engine/content/user_folder.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kSecretsKey = "secrets";

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// "ads.interstitialDelay" has its dot at 3, so the loop adds "ads" and moves start to 4; the text
// after the last dot is added below. There is always at least one part: an empty key gives one
// empty part, and "a..b" has an empty one in the middle.
std::vector<std::string> SplitKey(std::string_view key) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot = key.find('.'); dot != std::string_view::npos; dot = key.find('.', start)) {
        parts.emplace_back(key.substr(start, dot - start));
        start = dot + 1;
    }
    parts.emplace_back(key.substr(start));
    return parts;
}

std::optional<json> ReadObjectFile(const fs::path& file, std::string* error) {
    BoundedRead read = ReadBoundedFile(file, kMaxJsonBytes);
    // A missing file is an error here, so a caller for whom absence is fine must test for it
    // first.
    if (read.missing || read.problem) {
        SetError(error, file.string() + ": " + (read.problem ? *read.problem : "cannot open the file"));
        return std::nullopt;
    }
    JsonProblem problem;
    std::optional<json> value = ParseJson(read.text, problem);
    if (!value) {
        SetError(error, file.string() + ": " + Describe(problem));
        return std::nullopt;
    }
    if (!value->is_object()) {
        SetError(error,
                 file.string() + ": expected a JSON object at the top level, found " + std::string(value->type_name()));
        return std::nullopt;
    }
    return value;
}

// A failed check (ec set) counts as present, so the read that follows reports the trouble instead
// of the user's settings being silently skipped.
bool UserFileIsAbsent(const fs::path& file) {
    if (file.empty()) return true;
    std::error_code ec;
    return !fs::exists(file, ec) && !ec;
}

// The shipped file is in the repository, so a secret in it would already be public: refuse to use it.
void DropShippedSecrets(json& content, const fs::path& file) {
    const auto it = content.find(kSecretsKey);
    if (it == content.end()) return;
    if (it->is_object()) {
        // The warnings give the name of each secret but not its value, which keeps values out of
        // the log.
        for (const auto& [name, value] : it->items())
            Log::Warning("Settings: ignoring secret \"" + name + "\" in " + file.string() +
                         ": secrets come only from " + Settings::SecretEnvironmentVariable(name) +
                         " or the user settings file");
    } else {
        Log::Warning("Settings: ignoring \"secrets\" in " + file.string() +
                     ": secrets come only from the environment or the user settings file");
    }
    content.erase(it);
}

// Moves the user's secrets out of the JSON into the map. On failure the map may be partly filled,
// so the caller has to discard it, as Load does by returning nothing.
bool TakeUserSecrets(json& user, const fs::path& file, std::map<std::string, std::string, std::less<>>& secrets,
                     std::string* error) {
    const auto it = user.find(kSecretsKey);
    if (it == user.end()) return true;
    if (!it->is_object()) {
        SetError(error, file.string() + ": \"secrets\" must be an object, found " + std::string(it->type_name()));
        return false;
    }
    for (const auto& [name, value] : it->items()) {
        if (value.is_string()) {
            secrets[name] = value.get<std::string>();
        } else if (value.is_number_integer()) {
            // An unquoted 1234 is kept as the text "1234"; 1.5, true and null are refused below.
            secrets[name] = value.dump();
        } else {
            SetError(error, file.string() + ": \"secrets." + name + "\" must be a string or an integer, found " +
                                std::string(value.type_name()));
            return false;
        }
    }
    // Must come after the loop, which reads through this iterator, and before the merge, which
    // would copy the secrets into the readable values.
    user.erase(it);
    return true;
}

void WarnWrongType(std::string_view key, const json& value, std::string_view expected) {
    Log::Warning("Settings: \"" + std::string(key) + "\" is " + std::string(value.type_name()) + ", not " +
                 std::string(expected) + "; using the fallback");
}

}  // namespace

std::optional<Settings> Settings::Load(const fs::path& contentSettingsFile, const fs::path& userOverrideFile,
                                       std::string* error) {
    std::optional<json> content = ReadObjectFile(contentSettingsFile, error);
    if (!content) return std::nullopt;
    DropShippedSecrets(*content, contentSettingsFile);

    Settings settings;
    settings.values_ = std::move(*content);
    // With no user file, the shipped values stand alone.
    if (UserFileIsAbsent(userOverrideFile)) return settings;

    std::optional<json> user = ReadObjectFile(userOverrideFile, error);
    if (!user) return std::nullopt;
    if (!TakeUserSecrets(*user, userOverrideFile, settings.userSecrets_, error)) return std::nullopt;
    // Shipped {"a": {"b": 1, "c": 2}} patched with {"a": {"b": null, "c": 3}} leaves {"a": {"c":
    // 3}}. Arrays are replaced whole, not joined.
    settings.values_.merge_patch(*user);
    return settings;
}

// The result points into values_, so it must not be kept across a Set.
const json* Settings::Find(std::string_view key) const {
    const json* node = &values_;
    for (const std::string& part : SplitKey(key)) {
        // A key that goes on past a plain value, such as "volume.left" when "volume" is 5, counts
        // as missing.
        if (!node->is_object()) return nullptr;
        const auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const json* value = Find(key);
    if (!value) return std::string(fallback);
    if (!value->is_string()) {
        WarnWrongType(key, *value, "a string");
        return std::string(fallback);
    }
    return value->get<std::string>();
}

double Settings::GetSeconds(std::string_view key, double fallback) const {
    const double value = GetNumber(key, fallback);
    // The fallback for a missing key passes through this test too.
    if (std::isfinite(value) && value >= 0.0) return value;
    Log::Warning("Setting \"" + std::string(key) + "\" must be a number of seconds of at least 0; using " +
                 std::to_string(fallback));
    return fallback;
}

double Settings::GetNumber(std::string_view key, double fallback) const {
    const json* value = Find(key);
    if (!value) return fallback;
    // Integers pass as well: 3 is returned as 3.0.
    if (!value->is_number()) {
        WarnWrongType(key, *value, "a number");
        return fallback;
    }
    return value->get<double>();
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) {
        WarnWrongType(key, *value, "a boolean");
        return fallback;
    }
    return value->get<bool>();
}

// True for a value of any type, even null, so a getter may still give its fallback.
bool Settings::Has(std::string_view key) const { return Find(key) != nullptr; }

void Settings::Set(std::string_view key, json value) {
    json* node = &values_;
    for (const std::string& part : SplitKey(key)) {
        // With {"ads": 5}, setting "ads.delay" to 3 turns the 5 into an empty object here, giving
        // {"ads": {"delay": 3}}.
        if (!node->is_object()) *node = json::object();
        // A missing part is inserted as null, which the next round turns into an object or the
        // final assignment overwrites.
        node = &(*node)[part];
    }
    *node = std::move(value);
}

std::optional<std::string> Settings::Secret(std::string_view name) const {
    const std::string variable = SecretEnvironmentVariable(name);
    // A variable that is set but empty counts as unset, so the user's file still gets its turn.
    if (const char* fromEnvironment = std::getenv(variable.c_str()); fromEnvironment && *fromEnvironment)
        return std::string(fromEnvironment);
    // This lookup is case-sensitive, unlike the variable name, which is upper-cased.
    if (const auto it = userSecrets_.find(name); it != userSecrets_.end()) return it->second;
    return std::nullopt;
}

std::string Settings::SecretEnvironmentVariable(std::string_view name) {
    std::string variable = "GRAVELKID_";
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (const char c : name) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return variable;
}

fs::path DefaultUserSettingsFile() {
    const fs::path folder = UserFolderPath(UserFolder::Config);
    // Appending to an empty folder would give a relative "settings.json" in the working directory;
    // an empty path makes Load skip the user file.
    return folder.empty() ? folder : folder / "settings.json";
}

}  // namespace engine
