/*
 * Checks how a store of named 32-bit integers behaves in memory, as a JSON file on disk, and when
 * the disk fails it. The first tests use a store with no path; the others share a fixture that
 * offers one file path in a temporary folder, and reopen that path with a second store to see what
 * a commit left there. Parameterised suites either hand the constructor a damaged file, or break
 * the surroundings of a commit and repair them again. A log capture is opened just before the step
 * whose lines are counted. The last test forks a process that commits without pause, kills it and
 * inspects the file.
 */
#include "engine/content/preferences.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Values = std::map<std::string, int32_t>;

// Both ends of the range a stored value may take; the corrupt cases 2147483648 and -2147483649 lie
// one step beyond them.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

using support::ReadFileText;
using support::WriteFileText;

// Where the n-th bad file is expected to end up: prefs.json with n = 1 gives prefs.json.corrupt-1.
// The += glues the suffix to the file name, where /= would have named an entry below it.
fs::path KeptFile(const fs::path& file, int n) {
    fs::path kept = file;
    kept += ".corrupt-" + std::to_string(n);
    return kept;
}

// Sorted because a directory iterator promises no order, so callers can compare against a literal
// list. It does not descend into subfolders.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PreferencesTest : public ::testing::Test {
protected:
    // A test may have left the folder closed to its owner; the folder must open again to go.
    void TearDown() override {
        // The error_code overload does not throw when the folder is missing, as it is if a test
        // stops between removing and recreating it. TearDown runs before temp_ is destroyed, so
        // the permissions are back by then.
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, ec);
    }

    support::TempFolder temp_{"prefs"};
    // Each of these members is initialised from the one above it, so the order of declaration must
    // stay.
    const fs::path folder_ = temp_.path();
    const fs::path file_ = folder_ / "prefs.json";
};

// Reading must not create a key: after three lookups the store is still clean, otherwise a mere
// read would cause a write at the next commit.
TEST(PreferencesInMemory, AbsentKeysReadTheirDefault) {
    Preferences prefs;
    EXPECT_EQ(prefs.GetInt("CurrentMoney"), 0);
    EXPECT_EQ(prefs.GetInt("rated_level", -1), -1);
    EXPECT_EQ(prefs.GetInt("DanceMaxIndex", 5), 5);
    EXPECT_FALSE(prefs.HasKey("CurrentMoney"));
    EXPECT_FALSE(prefs.dirty());
}

TEST(PreferencesInMemory, SetGetHasDeleteAndDeleteAll) {
    Preferences prefs;
    prefs.SetInt("CurrentLevel", 4);
    // The second SetInt on a key replaces the first value, so 5 is read below and not 4.
    prefs.SetInt("CurrentLevel", 5);
    prefs.SetInt("low", kMin);
    prefs.SetInt("high", kMax);
    prefs.SetInt("zero", 0);
    EXPECT_EQ(prefs.GetInt("CurrentLevel", -1), 5);
    EXPECT_EQ(prefs.GetInt("low"), kMin);
    EXPECT_EQ(prefs.GetInt("high"), kMax);
    EXPECT_EQ(prefs.GetInt("zero", 9), 0) << "a stored zero is not an absent key";
    EXPECT_TRUE(prefs.HasKey("zero"));
    EXPECT_TRUE(prefs.dirty());

    prefs.DeleteKey("CurrentLevel");
    EXPECT_FALSE(prefs.HasKey("CurrentLevel"));
    EXPECT_EQ(prefs.GetInt("CurrentLevel", 7), 7);
    // The whole map is compared, so a key left over from the deletion would show up here as well
    // as in HasKey.
    EXPECT_EQ(prefs.values(), (Values{{"high", kMax}, {"low", kMin}, {"zero", 0}}));

    prefs.DeleteAll();
    EXPECT_TRUE(prefs.values().empty());
    EXPECT_FALSE(prefs.HasKey("high"));
}

// With no path a commit still succeeds and clears the dirty flag, and the values stay. The capture
// opens before the store is built, so lines from the constructor would count too.
TEST(PreferencesInMemory, EmptyPathCommitsInMemoryOnly) {
    LogCapture log;
    Preferences prefs;
    prefs.SetInt("CurrentMoney", 65);
    EXPECT_TRUE(prefs.Commit());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.GetInt("CurrentMoney"), 65);
    EXPECT_TRUE(log.lines().empty());
}

// A missing file is the normal first start and logs nothing, unlike an existing file of zero
// bytes, which the EmptyFile case treats as corrupt. Opening the store must not create the file
// either.
TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreAndCreatesNothing) {
    LogCapture log;
    Preferences prefs(file_);
    EXPECT_TRUE(prefs.values().empty());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(FolderEntries(folder_).empty());
}

TEST_F(PreferencesTest, ValuesSurviveAReload) {
    // Besides the range ends, the keys cover what JSON has to escape (quotes, backslash), a
    // two-byte UTF-8 character, and the empty string, which is a legal key.
    const Values stored = {
        {"CurrentMoney", 1500}, {"rated_level", -1},
        {"Shop0", 2},           {"low", kMin},
        {"high", kMax},         {"with \"quotes\" and \\ slash", 3},
        {"\xC3\xBCmlaut", 4},   {"", 5},
    };
    {
        // The writing store is destroyed before the file is read again, so what the next one holds
        // can only come from disk.
        Preferences prefs(file_);
        for (const auto& [key, value] : stored) prefs.SetInt(key, value);
        ASSERT_TRUE(prefs.Commit());
    }
    Preferences reloaded(file_);
    EXPECT_EQ(reloaded.values(), stored);

    // Removals have to reach the file like additions; each check opens a new store, because the
    // one that made the change would answer from memory.
    reloaded.DeleteKey("Shop0");
    ASSERT_TRUE(reloaded.Commit());
    EXPECT_FALSE(Preferences(file_).HasKey("Shop0"));
    EXPECT_TRUE(Preferences(file_).HasKey("CurrentMoney"));

    reloaded.DeleteAll();
    ASSERT_TRUE(reloaded.Commit());
    EXPECT_TRUE(Preferences(file_).values().empty());
}

TEST_F(PreferencesTest, NothingReachesDiskUntilCommit) {
    Preferences prefs(file_);
    prefs.SetInt("CurrentLevel", 3);
    EXPECT_FALSE(fs::exists(file_));
    ASSERT_TRUE(prefs.Commit());
    // The exact folder listing also catches stray files under names the test does not foresee.
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"prefs.json"}) << "no temp file left behind";

    // Three changes follow without a commit. Until the next one the file must keep these bytes,
    // and a new store reads CurrentLevel 3; afterwards only CurrentMoney 65 is left, because
    // CurrentLevel was set to 4 and then deleted.
    const std::string committed = ReadFileText(file_);
    prefs.SetInt("CurrentLevel", 4);
    prefs.SetInt("CurrentMoney", 65);
    prefs.DeleteKey("CurrentLevel");
    EXPECT_EQ(ReadFileText(file_), committed);
    EXPECT_EQ(Preferences(file_).values(), (Values{{"CurrentLevel", 3}}));

    ASSERT_TRUE(prefs.Commit());
    EXPECT_EQ(Preferences(file_).values(), (Values{{"CurrentMoney", 65}}));
}

TEST_F(PreferencesTest, CommitWithoutChangesWritesNothing) {
    Preferences prefs(file_);
    prefs.SetInt("SoundFX", 1);
    ASSERT_TRUE(prefs.Commit());
    fs::remove(file_);  // any later write would bring it back

    EXPECT_TRUE(prefs.Commit());
    // The stored value is already 1 and the other key does not exist, so neither call may mark the
    // store dirty; if one did, the commit below would recreate the removed file.
    prefs.SetInt("SoundFX", 1);
    prefs.DeleteKey("absent");
    EXPECT_FALSE(prefs.dirty()) << "storing what is already there is no change";
    EXPECT_TRUE(prefs.Commit());
    EXPECT_FALSE(fs::exists(file_));

    // KeptFile merely supplies an unused file name here. Clearing a store that is already empty
    // must not make its commit write a file.
    Preferences fresh(KeptFile(file_, 99));
    fresh.DeleteAll();
    EXPECT_TRUE(fresh.Commit());
    EXPECT_TRUE(FolderEntries(folder_).empty());
}

TEST_F(PreferencesTest, FileIsSortedPrettyJsonWithTrailingNewline) {
    Preferences prefs(file_);
    // The keys are set out of order so that the sorted text below cannot come from insertion
    // order.
    prefs.SetInt("skin", 2);
    prefs.SetInt("CurrentMoney", 2147483647);
    prefs.SetInt("rated_level", -1);
    ASSERT_TRUE(prefs.Commit());

    const std::string text = ReadFileText(file_);
    // The comparison is byte for byte: two-space indent, one key a line, newline at the end. Any
    // change in formatting has to be made here too.
    EXPECT_EQ(text,
              "{\n"
              "  \"CurrentMoney\": 2147483647,\n"
              "  \"rated_level\": -1,\n"
              "  \"skin\": 2\n"
              "}\n");
    EXPECT_EQ(nlohmann::json::parse(text),
              (nlohmann::json{{"CurrentMoney", 2147483647}, {"rated_level", -1}, {"skin", 2}}));

    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Commit());
    // An empty store is written as an empty object and not as an empty file, which the next start
    // would reject as bad JSON.
    EXPECT_EQ(ReadFileText(file_), "{}\n");
}

// One damaged file: the name becomes part of the test's name, so it may hold only letters and
// digits; contents is written as it stands, and problem is a piece of the expected log line.
struct CorruptCase {
    const char* name;
    std::string contents;
    std::string problem;
};

// GoogleTest finds this overload by argument type and prints the name; without it a failing case
// would be shown as raw bytes.
void PrintTo(const CorruptCase& bad, std::ostream* out) { *out << bad.name; }

class PreferencesCorruptFileTest : public PreferencesTest, public ::testing::WithParamInterface<CorruptCase> {};

// The constructor does all the work here: it has to log one error, move the file aside and start
// empty. The second half shows that the store is usable afterwards and that a commit leaves the
// kept copy alone.
TEST_P(PreferencesCorruptFileTest, IsLoggedKeptAsideAndTheStoreStartsEmpty) {
    const CorruptCase& bad = GetParam();
    WriteFileText(file_, bad.contents);
    const fs::path kept = KeptFile(file_, 1);

    LogCapture log;
    Preferences prefs(file_);
    // ASSERT and not EXPECT, because the lines below index into the log.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_THAT(log.lines()[0].text, HasSubstr(file_.string()));
    EXPECT_THAT(log.lines()[0].text, HasSubstr(bad.problem));
    // The line must name both the original path and the new one, so that a reader of the log can
    // find the old data.
    EXPECT_THAT(log.lines()[0].text, HasSubstr(kept.string()));
    EXPECT_TRUE(prefs.values().empty()) << "nothing from a bad file is half-loaded";
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(ReadFileText(kept), bad.contents);

    // Zero equals the default of GetInt, yet storing it under an absent key is a change, so this
    // commit has something to write.
    prefs.SetInt("CurrentLevel", 0);
    ASSERT_TRUE(prefs.Commit());
    EXPECT_EQ(Preferences(file_).values(), (Values{{"CurrentLevel", 0}}));
    EXPECT_EQ(ReadFileText(kept), bad.contents);
    EXPECT_EQ(log.lines().size(), 1u);
}

// TornObject and StringValue begin with a good CurrentLevel of 7, which must not survive the fault
// behind it. The 32-bit cases parse well and fail the range check, whereas 1e400 already fails in
// the parser and therefore reads "bad JSON".
INSTANTIATE_TEST_SUITE_P(
    BadFiles, PreferencesCorruptFileTest,
    ::testing::Values(
        CorruptCase{"TornObject", "{\n  \"CurrentLevel\": 7,\n  \"CurrentMo", "bad JSON"},
        CorruptCase{"EmptyFile", "", "bad JSON"}, CorruptCase{"NotJson", "CurrentLevel=7\n", "bad JSON"},
        CorruptCase{"Array", "[1, 2, 3]\n", "expected a JSON object, found an array"},
        CorruptCase{"StringValue", R"({"CurrentLevel": 7, "CurrentMoney": "lots"})",
                    R"("CurrentMoney" holds a string, not an integer)"},
        CorruptCase{"FloatValue", R"({"CurrentMoney": 12.5})", R"("CurrentMoney" holds 12.5, not an integer)"},
        CorruptCase{"NumberBeyondDouble", R"({"CurrentMoney": 1e400})", "bad JSON: number overflow"},
        CorruptCase{"BooleanValue", R"({"SoundFX": true})", R"("SoundFX" holds a boolean, not an integer)"},
        CorruptCase{"AboveInt32", R"({"CurrentMoney": 2147483648})",
                    R"("CurrentMoney" holds 2147483648, outside the 32-bit range)"},
        CorruptCase{"BelowInt32", R"({"CurrentMoney": -2147483649})",
                    R"("CurrentMoney" holds -2147483649, outside the 32-bit range)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first store moves the bad file to .corrupt-1, which frees the path for the second bad file;
// as that name is then taken, the second one must go to .corrupt-2 and both contents survive.
TEST_F(PreferencesTest, ASecondCorruptionDoesNotOverwriteTheFirstKeptFile) {
    WriteFileText(file_, "{\"CurrentLevel\": ");
    {
        // The first error gets a capture of its own; the outer capture opens later and so counts
        // only the second error.
        LogCapture log;
        Preferences first(file_);
    }
    WriteFileText(file_, "[\"second\"]");
    LogCapture log;
    Preferences second(file_);

    EXPECT_EQ(ReadFileText(KeptFile(file_, 1)), "{\"CurrentLevel\": ");
    EXPECT_EQ(ReadFileText(KeptFile(file_, 2)), "[\"second\"]");
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_THAT(log.lines()[0].text, HasSubstr(KeptFile(file_, 2).string()));
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAside) {
    // A folder under the file's name cannot be read as a file by any user, root included, so this
    // case needs no skip. The entry inside it shows later that the folder was moved whole and not
    // deleted or made anew.
    fs::create_directories(file_ / "inside");
    LogCapture log;
    Preferences prefs(file_);

    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_THAT(log.lines()[0].text, HasSubstr(file_.string()));
    EXPECT_THAT(log.lines()[0].text, HasSubstr("cannot read"));
    EXPECT_TRUE(fs::is_directory(KeptFile(file_, 1) / "inside"));
    prefs.SetInt("CurrentLevel", 1);
    // Works because the folder was moved away and the name is free again.
    EXPECT_TRUE(prefs.Commit());
}

// One way to make a commit fail and the way to undo it. Both are plain function pointers, so the
// lambdas below cannot capture and get the paths as arguments.
struct CommitFailure {
    const char* name;
    bool (*breakIt)(const fs::path& folder, const fs::path& file);  // false: cannot be set up here
    void (*repair)(const fs::path& folder, const fs::path& file);
};

void PrintTo(const CommitFailure& failure, std::ostream* out) { *out << failure.name; }

class PreferencesCommitFailureTest : public PreferencesTest, public ::testing::WithParamInterface<CommitFailure> {};

// Sequence: one good commit, two pending changes, the break, a failing commit, the repair, a good
// commit. In between, the store must lose nothing and stay dirty.
TEST_P(PreferencesCommitFailureTest, LogsReturnsFalseAndKeepsTheChangesPending) {
    Preferences prefs(file_);
    prefs.SetInt("CurrentLevel", 1);
    ASSERT_TRUE(prefs.Commit());
    prefs.SetInt("CurrentLevel", 2);
    prefs.SetInt("CurrentMoney", 80);
    // The skip leaves the folder as the break made it; TearDown opens it again.
    if (!GetParam().breakIt(folder_, file_)) GTEST_SKIP() << "this user ignores folder permissions";

    LogCapture log;
    EXPECT_FALSE(prefs.Commit());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_THAT(log.lines()[0].text, HasSubstr(file_.string()));
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.values(), (Values{{"CurrentLevel", 2}, {"CurrentMoney", 80}}));
    // A failed commit must also clear away its temporary file.
    fs::path temp = file_;
    temp += ".tmp";
    EXPECT_FALSE(fs::exists(temp));

    GetParam().repair(folder_, file_);
    // Nothing is set between the failure and this call, so it can only succeed in full if the
    // earlier changes, 2 and 80, were still pending.
    EXPECT_TRUE(prefs.Commit());
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(Preferences(file_).values(), (Values{{"CurrentLevel", 2}, {"CurrentMoney", 80}}));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, PreferencesCommitFailureTest,
    ::testing::Values(
        CommitFailure{"FolderGone", [](const fs::path& folder, const fs::path&) { return fs::remove_all(folder) > 0; },
                      [](const fs::path& folder, const fs::path&) { fs::create_directory(folder); }},
        CommitFailure{"FolderInTheWayOfTheFile",
                      [](const fs::path&, const fs::path& file) {
                          // The file has to go first, since create_directories cannot make a
                          // folder where a regular file stands.
                          fs::remove(file);
                          return fs::create_directories(file / "inside");
                      },
                      [](const fs::path&, const fs::path& file) { fs::remove_all(file); }},
        CommitFailure{"ReadOnlyFolder",
                      [](const fs::path& folder, const fs::path&) {
                          // Without the write permission no entry can be created, renamed or
                          // removed in the folder, while files in it can still be opened.
                          fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                          // Root is not bound by these bits, so the commit would succeed; false
                          // makes the test skip.
                          return ::geteuid() != 0;
                      },
                      [](const fs::path& folder, const fs::path&) { fs::permissions(folder, fs::perms::owner_all); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Commits run at the end of every frame: a failure that lasts is one line when it starts and
// one when it ends, not one a frame.
struct LastingFailure {
    const char* name;
    bool (*breakIt)(const fs::path& folder, const fs::path& file);  // false: cannot be set up here
    void (*repair)(const fs::path& folder, const fs::path& file);
    // Looked for both in the log line and in failure(), so it must be a piece common to the two.
    const char* reason;
};

void PrintTo(const LastingFailure& failure, std::ostream* out) { *out << failure.name; }

// prefs.json gives prefs.json.tmp in the same folder; one case blocks this name with a folder to
// make the commit fail.
fs::path TempOf(const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp";
    return temp;
}

class PreferencesLastingFailureTest : public PreferencesTest, public ::testing::WithParamInterface<LastingFailure> {};

// Uses the same break and repair scheme, but commits many times while broken, so that the number
// of log lines can be checked and not just their presence.
TEST_P(PreferencesLastingFailureTest, IsReportedWhenItStartsAndWhenItEnds) {
    Preferences prefs(file_);
    prefs.SetInt("CurrentLevel", 1);
    ASSERT_TRUE(prefs.Commit());
    if (!GetParam().breakIt(folder_, file_)) GTEST_SKIP() << "this user ignores folder permissions";

    LogCapture log;
    for (int32_t frame = 0; frame < 180; ++frame) {
        // A new value each round keeps the store dirty, so that each commit has something to
        // write; the first one, 0, counts as well because the key is absent until then.
        prefs.SetInt("CurrentMoney", frame);
        EXPECT_FALSE(prefs.Commit());
    }
    // 180 failed commits, one line. The captured texts are printed if the count is wrong.
    ASSERT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_THAT(log.lines()[0].text, HasSubstr(file_.string()));
    EXPECT_THAT(log.lines()[0].text, HasSubstr(GetParam().reason));
    EXPECT_TRUE(prefs.failing());
    EXPECT_THAT(prefs.failure(), HasSubstr(GetParam().reason));
    // Opens a second store while the fault lasts, so each break has to leave the file readable.
    // That store must not log either, or the count of two below would be off.
    EXPECT_EQ(Preferences(file_).values(), (Values{{"CurrentLevel", 1}})) << "the stored progress is untouched";

    GetParam().repair(folder_, file_);
    EXPECT_TRUE(prefs.Commit());
    // The commit before this reports the recovery; this further one must add no line, which keeps
    // the total at two.
    prefs.SetInt("CurrentMoney", 500);
    EXPECT_TRUE(prefs.Commit());
    ASSERT_EQ(log.lines().size(), 2u) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(log.lines()[1].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[1].text, "Preferences: saved " + file_.string() + " again");
    EXPECT_FALSE(prefs.failing());
    EXPECT_EQ(Preferences(file_).values(), (Values{{"CurrentLevel", 1}, {"CurrentMoney", 500}}));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, PreferencesLastingFailureTest,
    ::testing::Values(
        LastingFailure{"TempNameIsAFolder",
                       [](const fs::path&, const fs::path& file) { return fs::create_directories(TempOf(file) / "x"); },
                       [](const fs::path&, const fs::path& file) { fs::remove_all(TempOf(file)); }, "cannot create"},
        LastingFailure{"ReadOnlyFile",
                       [](const fs::path&, const fs::path& file) {
                           // Returns true for root as well, although root could write to the file:
                           // the refusal is expected from the permission bits themselves.
                           // Replacing a file by rename would not be stopped by them, as that
                           // depends on the folder's permissions.
                           fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
                           return true;
                       },
                       [](const fs::path&, const fs::path& file) {
                           fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
                       },
                       "the file is read-only"},
        LastingFailure{"ReadOnlyFolder",
                       [](const fs::path& folder, const fs::path&) {
                           // The execute bit stays so that the file can still be opened by path,
                           // which the check of the stored progress needs.
                           fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                           return ::geteuid() != 0;
                       },
                       [](const fs::path& folder, const fs::path&) { fs::permissions(folder, fs::perms::owner_all); },
                       "cannot create"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, AReadOnlyFileIsNeverReplaced) {
    WriteFileText(file_, "{\"CurrentLevel\": 9}\n");
    // Set after writing the contents, since the test itself could not write them otherwise.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Preferences prefs(file_);
    prefs.SetInt("CurrentLevel", 10);
    LogCapture log;
    EXPECT_FALSE(prefs.Commit());
    // The original text has no indentation, so even a rewrite of the same value would be noticed.
    EXPECT_EQ(ReadFileText(file_), "{\"CurrentLevel\": 9}\n");
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"prefs.json"});
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // The full line is compared here, where the other tests look for parts of it; rewording the
    // message means changing this string.
    EXPECT_EQ(log.lines()[0].text,
              "Preferences: could not save " + file_.string() + " (the file is read-only); the changes stay pending");
}

TEST_F(PreferencesTest, ACommitKeepsTheFilesPermissions) {
    WriteFileText(file_, "{}");
    // Owner-only access differs from what a new file gets under a usual umask such as 022 (read
    // for all), so a replacement that did not carry the permissions over would fail below.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    Preferences prefs(file_);
    prefs.SetInt("CurrentLevel", 2);
    ASSERT_TRUE(prefs.Commit());
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A player may keep the file elsewhere behind a link: the commit writes through to the target,
// and the link stays a link.
TEST_F(PreferencesTest, ASymbolicLinkIsWrittenThroughToItsTarget) {
    struct Case {
        const char* name;
        void (*link)(const fs::path& folder, const fs::path& file);
        const char* target;  // under the folder
        bool targetExists;
    };
    // A relative link is resolved from the folder holding the link, hence the targets without a
    // leading path. The third case takes two hops, prefs.json to middle.json to saves/real.json;
    // the fourth link dangles until the commit creates its target.
    const Case cases[] = {
        {"absolute link",
         [](const fs::path& folder, const fs::path& file) { fs::create_symlink(folder / "saves" / "real.json", file); },
         "saves/real.json", true},
        {"relative link", [](const fs::path&, const fs::path& file) { fs::create_symlink("saves/real.json", file); },
         "saves/real.json", true},
        {"link to a link",
         [](const fs::path& folder, const fs::path& file) {
             fs::create_symlink("saves/real.json", folder / "middle.json");
             fs::create_symlink("middle.json", file);
         },
         "saves/real.json", true},
        {"link to a file not made yet",
         [](const fs::path&, const fs::path& file) { fs::create_symlink("saves/new.json", file); }, "saves/new.json",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the links and targets of the previous one have to go;
        // remove_all on a link deletes the link itself and does not follow it.
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
        fs::create_directories(folder_ / "saves");
        if (c.targetExists) WriteFileText(folder_ / c.target, "{\"CurrentLevel\": 3}");
        c.link(folder_, file_);

        Preferences prefs(file_);
        // A dangling link counts as a missing file, so the default 0 is read.
        EXPECT_EQ(prefs.GetInt("CurrentLevel"), c.targetExists ? 3 : 0);
        prefs.SetInt("CurrentMoney", 70);
        ASSERT_TRUE(prefs.Commit());
        EXPECT_TRUE(fs::is_symlink(file_));
        // Reads by the target's own path and not through the link, which proves where the data
        // went.
        EXPECT_EQ(nlohmann::json::parse(ReadFileText(folder_ / c.target))["CurrentMoney"], 70);
        EXPECT_EQ(Preferences(file_).values(), prefs.values());
        EXPECT_FALSE(fs::exists(TempOf(folder_ / c.target)));
    }
}

// The child commits rounds in which every key holds the round number, continuing from what the
// file holds, until it is killed.
constexpr int kCrashKeys = 300;

// Zero padding gives key000 to key299, six characters and the terminator, well within the buffer.
std::string CrashKey(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "key%03d", i);
    return name;
}

[[noreturn]] void CommitRoundsUntilKilled(const fs::path& file) {
    Preferences prefs(file);
    // Key 0 stands for the whole round. With no file it reads 0 and the first round is 1; if the
    // file holds round 12, the next child starts at 13, so the numbers rise across children.
    for (int32_t round = prefs.GetInt(CrashKey(0)) + 1;; ++round) {
        for (int i = 0; i < kCrashKeys; ++i) prefs.SetInt(CrashKey(i), round);
        // _exit ends the child without running the exit handlers and test framework state it
        // inherited from the fork. The parent then sees a normal exit instead of SIGKILL and fails
        // the test.
        if (!prefs.Commit()) ::_exit(1);
    }
}

// Each attempt lets a new child write for a random time and kills it. The file must then be either
// absent, if nothing was committed so far, or one whole round no older than the last one seen.
TEST_F(PreferencesTest, KillingTheWriterAtAnyMomentLeavesACompleteCommittedState) {
    // The fixed seed repeats the sequence of delays, though where in a commit the kill lands still
    // depends on the machine.
    Random random(20240611);
    int32_t lastRound = 0;
    int stalls = 0;  // attempts in a row without a new commit: a loaded machine needs longer

    for (int attempt = 0; attempt < 50; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) CommitRoundsUntilKilled(file_);

        // The delay grows with the stalls: 100 to 4000 microseconds at first, 400 to 16000 after
        // three stalled attempts in a row.
        std::this_thread::sleep_for(std::chrono::microseconds(random.Range(100, 4000) * (1 + stalls)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting reaps the child and ensures that it no longer writes when the file is read
        // below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";

        // No file is fine only before the first commit was seen; later it would mean that
        // replacing the file passes through a moment without one.
        if (!fs::exists(file_)) {
            ASSERT_EQ(lastRound, 0) << "the committed file vanished";
            ++stalls;
            continue;
        }
        const std::string text = ReadFileText(file_);
        // With exceptions turned off a torn text yields a discarded value, which is not an object,
        // so the next check fails with the text in its message.
        const auto document = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(document.is_object()) << "torn file after attempt " << attempt << ":\n" << text;
        ASSERT_EQ(document.size(), static_cast<std::size_t>(kCrashKeys)) << text;
        const auto round = document[CrashKey(0)].get<int32_t>();
        for (int i = 0; i < kCrashKeys; ++i)
            ASSERT_EQ(document[CrashKey(i)], round) << "keys from two rounds after attempt " << attempt;
        // Equal is allowed: the child may be killed before it finishes a new round.
        ASSERT_GE(round, lastRound) << "a committed round was lost";
        stalls = round > lastRound ? 0 : stalls + 1;
        lastRound = round;

        LogCapture log;
        // Reads the last key through the store, after the raw JSON was checked, and expects no log
        // line: a file left by a kill must load like any other.
        EXPECT_EQ(Preferences(file_).GetInt(CrashKey(kCrashKeys - 1)), round);
        EXPECT_TRUE(log.lines().empty());
    }
    // If all 50 attempts stall, the loop above passes without examining a file, so this check is
    // what makes the test count.
    EXPECT_GT(lastRound, 0) << "the writer never got a commit through, so nothing was tested";
}

}  // namespace
}  // namespace engine
