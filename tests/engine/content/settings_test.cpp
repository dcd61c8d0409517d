/*
 * Checks how settings load from a shipped JSON file with an optional user file merged over it, how
 * secrets are looked up, and where the per-user paths lie. The fixture writes JSON into a temp
 * folder and passes the paths to Settings::Load; the test then queries the result by dotted key.
 * Warnings matter too: a LogCapture opened after the load watches the getters, one opened before
 * it watches the load as well. Environment variables belong to the whole process, so tests change
 * them through ScopedEnvironment, which restores them.
 */
#include "engine/content/settings.h"
#include "engine/content/user_folder.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, removes) an environment variable for one test and puts it back after.
class ScopedEnvironment {
public:
    // The old value is copied into a string before Apply runs, because setenv or unsetenv may
    // invalidate the pointer getenv returned. A variable that was not set leaves previous_ empty.
    ScopedEnvironment(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) previous_ = old;
        Apply(value);
    }
    // Restoring through the same Apply means a variable that was absent is removed again rather
    // than left as an empty string.
    ~ScopedEnvironment() { Apply(previous_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // An empty string and nullopt differ here: "" leaves the variable set but empty, nullopt
    // removes it. The tests below rely on both. The 1 passed to setenv makes it overwrite an
    // existing value.
    void Apply(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

    std::string name_;
    std::optional<std::string> previous_;
};

class SettingsTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& text) { return folder_.Write(name, text); }

    // A failed load is recorded with the loader's message and yields default settings, so the
    // caller never dereferences an empty optional. EXPECT is needed because ASSERT macros return
    // without a value, which a function returning Settings cannot do.
    Settings LoadOrFail(const fs::path& content, const fs::path& user) {
        std::string error;
        std::optional<Settings> settings = Settings::Load(content, user, &error);
        EXPECT_TRUE(settings) << error;
        return settings ? *settings : Settings();
    }

    support::TempFolder folder_{"settings"};
};

constexpr const char* kContent = R"({
    "mainScene": "GDPR",
    "title": "Gravel Kid",
    "ads": {"interstitialDelay": 30, "enabled": true, "keys": {"android": "and-key", "ios": "ios-key"}},
    "mail": {"smtpHost": "smtp.example.com", "port": 587}
})";

// Each dot goes one object deeper: "ads.keys.ios" is read through ads, then keys. Has is also true
// for a key whose value is an object.
TEST_F(SettingsTest, ReadsValuesByDottedKeys) {
    const Settings settings = LoadOrFail(Write("content.json", kContent), {});
    EXPECT_EQ(settings.GetString("mainScene"), "GDPR");
    EXPECT_EQ(settings.GetString("ads.keys.ios"), "ios-key");
    EXPECT_EQ(settings.GetNumber("ads.interstitialDelay", 0), 30);
    EXPECT_EQ(settings.GetNumber("mail.port", 0), 587);
    EXPECT_TRUE(settings.GetBool("ads.enabled", false));
    EXPECT_TRUE(settings.Has("ads.keys"));
    EXPECT_TRUE(settings.Has("ads"));
}

// Covers different ways to miss: an absent last part, an absent first part, a path that goes below
// a string ("mainScene.deeper") and an empty last part ("ads."). None of them may log.
TEST_F(SettingsTest, MissingKeysGiveTheFallbackQuietly) {
    const Settings settings = LoadOrFail(Write("content.json", kContent), {});
    LogCapture log;
    EXPECT_EQ(settings.GetString("ads.keys.windows", "none"), "none");
    EXPECT_EQ(settings.GetString("nothing"), "");
    EXPECT_EQ(settings.GetNumber("ads.missing", 2.5), 2.5);
    EXPECT_FALSE(settings.GetBool("mainScene.deeper", false));
    EXPECT_FALSE(settings.Has("ads.keys.windows"));
    EXPECT_FALSE(settings.Has("title.length"));
    EXPECT_FALSE(settings.Has("ads."));
    EXPECT_TRUE(log.lines().empty());
}

// Each getter refuses to convert: it returns the fallback and logs one warning giving the key, the
// type found and the type wanted.
TEST_F(SettingsTest, AValueOfTheWrongTypeGivesTheFallbackAndNamesTheKey) {
    const Settings settings = LoadOrFail(Write("content.json", kContent), {});
    // Row order matters: row 0 is read as a string, row 1 as a number and row 2 as a boolean.
    const struct {
        const char* key;
        const char* warning;
    } cases[] = {
        {"ads.interstitialDelay", "\"ads.interstitialDelay\" is number, not a string"},
        {"ads.enabled", "\"ads.enabled\" is boolean, not a number"},
        {"title", "\"title\" is string, not a boolean"},
    };
    LogCapture log;
    EXPECT_EQ(settings.GetString(cases[0].key, "fallback"), "fallback");
    EXPECT_EQ(settings.GetNumber(cases[1].key, 4), 4);
    EXPECT_TRUE(settings.GetBool(cases[2].key, true));
    ASSERT_EQ(log.Count(LogLevel::Warning), 3u);
    for (const auto& c : cases) EXPECT_TRUE(log.Contains(c.warning)) << c.key;
}

TEST_F(SettingsTest, UserFileMergesOverTheContent) {
    const fs::path user = Write("user.json", R"({
        "title": "My Kid",
        "ads": {"interstitialDelay": 5, "keys": {"ios": null}},
        "mail": null,
        "extra": {"flag": true}
    })");
    const Settings settings = LoadOrFail(Write("content.json", kContent), user);
    EXPECT_EQ(settings.GetString("title"), "My Kid");
    EXPECT_EQ(settings.GetNumber("ads.interstitialDelay", 0), 5);
    // Siblings the user did not mention stay as shipped.
    EXPECT_TRUE(settings.GetBool("ads.enabled", false));
    EXPECT_EQ(settings.GetString("ads.keys.android"), "and-key");
    EXPECT_EQ(settings.GetString("mainScene"), "GDPR");
    // null removes a shipped value.
    EXPECT_FALSE(settings.Has("ads.keys.ios"));
    // null on "mail" drops the whole object, so the keys under it go as well.
    EXPECT_FALSE(settings.Has("mail.smtpHost"));
    EXPECT_TRUE(settings.GetBool("extra.flag", false));
}

TEST_F(SettingsTest, MissingOrUnnamedUserFileIsFine) {
    const fs::path content = Write("content.json", kContent);
    // An empty path, an absent file in an existing folder and an absent folder are all treated as
    // having no user file.
    for (const fs::path& user : {fs::path(), folder_ / "absent.json", folder_ / "no_folder" / "settings.json"}) {
        std::string error;
        const std::optional<Settings> settings = Settings::Load(content, user, &error);
        ASSERT_TRUE(settings) << user << ": " << error;
        EXPECT_EQ(settings->GetString("mainScene"), "GDPR");
    }
}

TEST_F(SettingsTest, BadFilesGiveAnErrorNamingTheFileAndTheProblem) {
    const fs::path good = Write("good.json", kContent);
    // Well-formed JSON nested 100000 objects deep around a single 1. The load must refuse it by
    // its depth limit instead of recursing until the stack runs out.
    std::string deepUserFile;
    for (int i = 0; i < 100000; ++i) deepUserFile += "{\"a\": ";
    deepUserFile += "1" + std::string(100000, '}');
    // The last row points into deepUserFile, so that string must stay alive and unchanged while
    // the table is in use.
    const struct {
        const char* name;
        const char* text;
        // Chooses which Load argument gets the bad file. A bad user file is paired with the good
        // content file, so only it can cause the error.
        bool isUserFile;
        // Part of the expected message, with positions as the parser counts them: in {"title" "x"}
        // the missing colon is noticed after reading "x", whose closing quote is column 12.
        const char* problem;
    } cases[] = {
        {"broken.json", "{\n  \"title\": \"x\",\n}", false, "parse error at line 3, column 1"},
        {"truncated.json", "{\"ads\": {\"interstitialDelay\": 3", false, "unexpected end of input"},
        {"empty.json", "", false, "unexpected end of input"},
        {"list.json", "[1, 2]", false, "expected a JSON object at the top level, found array"},
        {"user_broken.json", "{\"title\" \"x\"}", true, "parse error at line 1, column 12"},
        {"user_text.json", "\"just text\"", true, "expected a JSON object at the top level, found string"},
        {"user_secrets_list.json", "{\"secrets\": [\"pw\"]}", true, "\"secrets\" must be an object, found array"},
        {"user_secret_object.json", "{\"secrets\": {\"smtp_password\": {\"v\": 1}}}", true,
         "\"secrets.smtp_password\" must be a string or an integer, found object"},
        {"user_secret_float.json", "{\"secrets\": {\"id\": 1.5}}", true,
         "\"secrets.id\" must be a string or an integer, found number"},
        {"number_overflow.json", R"({"ads": {"loadDelay": 1e400}})", false,
         "/ads/loadDelay: number overflow parsing '1e400'"},
        {"user_number_overflow.json", R"({"ads": {"loadDelay": 1e400}})", true,
         "/ads/loadDelay: number overflow parsing '1e400'"},
        {"user_nested.json", deepUserFile.c_str(), true, ": nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        const fs::path bad = Write(c.name, c.text);
        std::string error;
        const std::optional<Settings> settings =
            c.isUserFile ? Settings::Load(good, bad, &error) : Settings::Load(bad, {}, &error);
        EXPECT_FALSE(settings) << c.name;
        EXPECT_NE(error.find(bad.string() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The JSON library starts its exception texts with an internal "json.exception" tag, which
        // must not reach the reader.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
}

TEST_F(SettingsTest, MissingContentFileIsAnError) {
    const fs::path missing = folder_ / "settings.json";
    std::string error;
    EXPECT_FALSE(Settings::Load(missing, {}, &error));
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    // The error pointer is optional; with nullptr the empty result alone reports the failure.
    EXPECT_FALSE(Settings::Load(missing, {}, nullptr));
}

TEST_F(SettingsTest, SetCreatesNestedValuesAndReplacesWhatIsInTheWay) {
    Settings settings;
    settings.Set("ads.interstitialDelay", 12);
    settings.Set("ads.keys.ios", "k");
    settings.Set("title", "T");
    EXPECT_EQ(settings.GetNumber("ads.interstitialDelay", 0), 12);
    EXPECT_EQ(settings.GetString("ads.keys.ios"), "k");

    // title holds the string "T" here; setting a key below it turns it into an object.
    settings.Set("title.short", "t");
    EXPECT_EQ(settings.GetString("title.short"), "t");
    // The other way round: a plain value replaces the whole ads object and what was under it.
    settings.Set("ads", false);
    EXPECT_FALSE(settings.Has("ads.keys.ios"));
    EXPECT_FALSE(settings.GetBool("ads", true));
}

TEST(SettingsSecret, EnvironmentVariableNameIsUpperCasedWithPrefix) {
    EXPECT_EQ(Settings::SecretEnvironmentVariable("smtp_password"), "GRAVELKID_SMTP_PASSWORD");
    EXPECT_EQ(Settings::SecretEnvironmentVariable("attribution_secret_1"), "GRAVELKID_ATTRIBUTION_SECRET_1");
}

TEST_F(SettingsTest, SecretComesFromTheEnvironmentBeforeTheUserFile) {
    const fs::path user = Write("user.json", R"({"secrets": {"gk_test_password": "from-file", "gk_test_id": 7}})");
    const Settings settings = LoadOrFail(Write("content.json", kContent), user);
    {
        // The settings were loaded before this variable was set, so Secret must read the
        // environment at the time of the call.
        ScopedEnvironment env("GRAVELKID_GK_TEST_PASSWORD", "from-env");
        EXPECT_EQ(settings.Secret("gk_test_password"), "from-env");
    }
    {
        // An empty variable counts as unset and lets the user file answer.
        ScopedEnvironment env("GRAVELKID_GK_TEST_PASSWORD", "");
        EXPECT_EQ(settings.Secret("gk_test_password"), "from-file");
    }
    // Removed explicitly, so a variable already present on the machine cannot change the result.
    ScopedEnvironment unset("GRAVELKID_GK_TEST_PASSWORD", std::nullopt);
    EXPECT_EQ(settings.Secret("gk_test_password"), "from-file");
    EXPECT_EQ(settings.Secret("gk_test_id"), "7");
    EXPECT_EQ(settings.Secret("gk_test_missing"), std::nullopt);
    // Secrets are not ordinary settings.
    EXPECT_FALSE(settings.Has("secrets.gk_test_password"));
}

// The warning must name the secret, the file and the environment variable, but never the value.
TEST_F(SettingsTest, SecretInTheShippedFileIsIgnoredWithAWarningThatHidesIt) {
    const fs::path content = Write("content.json", R"({"title": "T", "secrets": {"gk_test_password": "hunter2"}})");
    ScopedEnvironment unset("GRAVELKID_GK_TEST_PASSWORD", std::nullopt);
    LogCapture log;
    const Settings settings = LoadOrFail(content, {});
    EXPECT_EQ(settings.Secret("gk_test_password"), std::nullopt);
    EXPECT_FALSE(settings.Has("secrets.gk_test_password"));
    EXPECT_EQ(settings.GetString("title"), "T");
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("ignoring secret \"gk_test_password\" in " + content.string()));
    EXPECT_TRUE(log.Contains("GRAVELKID_GK_TEST_PASSWORD"));
    EXPECT_FALSE(log.Contains("hunter2"));
}

TEST_F(SettingsTest, UserSecretStillCountsWhenTheShippedFileHasOne) {
    const fs::path content = Write("content.json", R"({"secrets": {"gk_test_password": "shipped"}})");
    const fs::path user = Write("user.json", R"({"secrets": {"gk_test_password": "mine"}})");
    ScopedEnvironment unset("GRAVELKID_GK_TEST_PASSWORD", std::nullopt);
    LogCapture log;
    EXPECT_EQ(LoadOrFail(content, user).Secret("gk_test_password"), "mine");
    EXPECT_FALSE(log.Contains("shipped"));
}

// XDG_CONFIG_HOME counts only when it is an absolute path; unset, empty and relative values fall
// back to .config under HOME. With neither variable the result is an empty path, which
// Settings::Load accepts as no user file.
TEST(SettingsDefaultUserFile, FollowsXdgConfigHomeThenHome) {
    const struct {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    } cases[] = {
        {"/cfg", "/home/kid", "/cfg/gravelkid/settings.json"},
        {std::nullopt, "/home/kid", "/home/kid/.config/gravelkid/settings.json"},
        {"", "/home/kid", "/home/kid/.config/gravelkid/settings.json"},
        {"relative/cfg", "/home/kid", "/home/kid/.config/gravelkid/settings.json"},
        {std::nullopt, std::nullopt, fs::path()},
    };
    for (const auto& c : cases) {
        // Both variables are restored at the end of each pass, so no row sees the values of the
        // one before.
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(DefaultUserSettingsFile(), c.expected) << c.xdg.value_or("(unset)");
    }
}

// Same rule as the settings file, but with .local/share as the fallback folder. A relative HOME is
// no use either and gives an empty path.
TEST(UserFolders, TheDataFolderFollowsXdgDataHomeThenHome) {
    const struct {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    } cases[] = {
        {"/data", "/home/kid", "/data/gravelkid"},
        {std::nullopt, "/home/kid", "/home/kid/.local/share/gravelkid"},
        {"relative/data", "/home/kid", "/home/kid/.local/share/gravelkid"},
        {std::nullopt, "relative/home", fs::path()},
    };
    for (const auto& c : cases) {
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(UserFolderPath(UserFolder::Data), c.expected) << c.xdg.value_or("(unset)");
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(SettingsSeconds, ADurationMustBeAFiniteNumberOfAtLeastZero) {
    struct Case {
        nlohmann::json value;
        double expected;
        bool warned;
    };
    // Zero is the lowest accepted value. -1 and "soon" both give the fallback 7.0 with a warning.
    const Case cases[] = {{2.5, 2.5, false}, {0, 0.0, false}, {-1, 7.0, true}, {"soon", 7.0, true}};
    for (const Case& c : cases) {
        Settings settings;
        settings.Set("ads.loadDelay", c.value);
        LogCapture log;
        EXPECT_DOUBLE_EQ(settings.GetSeconds("ads.loadDelay", 7.0), c.expected) << c.value;
        // One warning naming the key: a negative number, or a value that is no number at all.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1u : 0u) << c.value;
        EXPECT_EQ(log.Contains("ads.loadDelay"), c.warned) << c.value;
    }
    EXPECT_DOUBLE_EQ(Settings{}.GetSeconds("ads.loadDelay", 7.0), 7.0);
}

}  // namespace
}  // namespace engine
