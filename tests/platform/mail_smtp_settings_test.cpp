/*
 * Checks how SmtpSettings::FromSettings() turns the engine's settings into those of the mail
 * client. Tests pass it empty settings or have the fixture write a shipped and a user JSON file
 * and load both, then compare the fields and the captured log. The password has a path of its own:
 * the environment first, then the user's file, and not the shipped one. As the environment belongs
 * to the whole process, the fixture clears the variable before a test and puts it back after.
 */
#include "platform/mail/smtp_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/settings.h"
#include "engine/core/log.h"
#include "tests/platform/mail_test_server.h"
#include "tests/support/temp_folder.h"

namespace platform::mail {
namespace {

using nlohmann::json;

constexpr const char* kPasswordVariable = "GRAVELKID_SMTP_PASSWORD";

class SmtpSettingsTest : public ::testing::Test {
protected:
    SmtpSettingsTest() : dir_("settings") {
        // The value is copied before unsetenv(), which may invalidate the pointer getenv() gave.
        if (const char* value = std::getenv(kPasswordVariable)) saved_ = value;
        unsetenv(kPasswordVariable);
    }
    ~SmtpSettingsTest() override {
        // An empty optional means the variable was not set before, which is not the same as set to
        // an empty text. This also undoes a setenv() made by a test.
        if (saved_)
            setenv(kPasswordVariable, saved_->c_str(), 1);
        else
            unsetenv(kPasswordVariable);
    }

    [[nodiscard]] engine::Settings Load(const json& shipped, const json& user = json::object()) {
        // The temporary stream closes its file at the end of the statement, so the text is on disk
        // before Load() reads it. A second call in the same test overwrites both files.
        std::ofstream(dir_.path() / "settings.json") << shipped.dump();
        std::ofstream(dir_.path() / "user.json") << user.dump();
        std::string error;
        auto settings = engine::Settings::Load(dir_.path() / "settings.json", dir_.path() / "user.json", &error);
        EXPECT_TRUE(settings) << error;
        return settings ? *settings : engine::Settings{};
    }

    engine::LogCapture log;

private:
    support::TempFolder dir_;
    std::optional<std::string> saved_;
};

TEST_F(SmtpSettingsTest, WithoutSettingsTheSubmissionPortAndTwentySecondsAndNoLogin) {
    const SmtpSettings smtp = SmtpSettings::FromSettings(engine::Settings{});
    EXPECT_EQ(smtp.host, "");
    EXPECT_EQ(smtp.port, 587);
    EXPECT_EQ(smtp.timeoutMs, 20000);
    EXPECT_EQ(smtp.caFile, "");
    EXPECT_EQ(smtp.userName, "");
    EXPECT_EQ(smtp.password, "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SmtpSettingsTest, ReadsTheServerKeysAndThePasswordFromTheUserFile) {
    // The first object is the shipped file, the second the user's. Both have a "mail" section, and
    // the expected values come from both, so the user's section adds to the shipped one and does
    // not replace it.
    const engine::Settings settings =
        Load({{"mail", {{"smtpHost", "smtp.quillfen.test"}, {"smtpPort", 2587}, {"timeoutMs", 1500}}}},
             {{"mail", {{"caFile", "/tmp/ca.pem"}}}, {"secrets", {{"smtp_password", "from-user-file"}}}});
    const SmtpSettings smtp = SmtpSettings::FromSettings(settings);
    EXPECT_EQ(smtp.host, "smtp.quillfen.test");
    EXPECT_EQ(smtp.port, 2587);
    EXPECT_EQ(smtp.timeoutMs, 1500);
    EXPECT_EQ(smtp.caFile, "/tmp/ca.pem");
    EXPECT_EQ(smtp.password, "from-user-file");
    EXPECT_EQ(smtp.userName, "") << "the login name is the caller's";
}

TEST_F(SmtpSettingsTest, TheEnvironmentPasswordComesFirstAndTheShippedFileNeverGivesOne) {
    const json shipped = {{"secrets", {{"smtp_password", "shipped"}}}};
    EXPECT_EQ(SmtpSettings::FromSettings(Load(shipped)).password, "");
    setenv(kPasswordVariable, "from-environment", 1);
    EXPECT_EQ(SmtpSettings::FromSettings(Load(shipped, {{"secrets", {{"smtp_password", "user"}}}})).password,
              "from-environment");
}

TEST_F(SmtpSettingsTest, APortOrTimeoutThatIsNoWholeNumberInRangeWarnsAndKeepsTheDefault) {
    // 0 and 65536 lie just outside the range of TCP ports. 587.5 is not rounded, and "587" is not
    // read as a number although its digits would fit.
    const struct {
        const char* key;
        json value;
    } cases[] = {
        {"smtpPort", 0},  {"smtpPort", 65536}, {"smtpPort", 587.5}, {"smtpPort", "587"},
        {"timeoutMs", 0}, {"timeoutMs", -1},   {"timeoutMs", 0.5},
    };
    for (const auto& c : cases) {
        // Drops the warnings of the case before, so the count below belongs to this one.
        log.Clear();
        const SmtpSettings smtp = SmtpSettings::FromSettings(Load({{"mail", {{c.key, c.value}}}}));
        EXPECT_EQ(smtp.port, 587) << c.key << " = " << c.value;
        EXPECT_EQ(smtp.timeoutMs, 20000) << c.key << " = " << c.value;
        // ASSERT, because the next check reads the first line, which has to name the key in
        // quotes, such as "mail.smtpPort".
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u) << c.key << " = " << c.value;
        EXPECT_NE(log.lines()[0].text.find(std::string("\"mail.") + c.key + "\""), std::string::npos)
            << log.lines()[0].text;
    }
}

}  // namespace
}  // namespace platform::mail
