/*
 * Runs SystemUrlOpener against a small shell script instead of a real opener and checks what the
 * script received, what was logged and whether its process was reaped. The script leaves its pid
 * and arguments as files, and the tests poll for them because it runs as a separate process. It is
 * a child of the test process, so waitpid and /proc show what the opener has already cleaned up. A
 * test that opens a second time must first remove the pid file, or StartedPid returns the earlier
 * pid.
 */
#include "app/desktop/url_opener.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using desktop::SystemUrlOpener;

// A stand-in for xdg-open that writes its pid and then its arguments, one a line, into the temp dir.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override { WriteProgram(""); }

    // `then` runs after the arguments are written (e.g. "sleep 30").
    void WriteProgram(const std::string& then) {
        // The pid is written to pid.tmp and then renamed, so a reader finds either no pid file or
        // a complete one. The arguments come after it, so a pid alone doesn't prove that args is
        // finished.
        std::ofstream(program_) << "#!/bin/sh\n"
                                << "echo $$ > '" << (dir_ / "pid.tmp").string() << "'\n"
                                << "mv '" << (dir_ / "pid.tmp").string() << "' '" << (dir_ / "pid").string() << "'\n"
                                << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir_ / "args").string()
                                << "'\n"
                                << then << "\n";
        // A newly created file has no execute bit, and without one the script can't be started.
        fs::permissions(program_, fs::perms::owner_all);
    }

    // The pid the program wrote, once it has started (waits up to 5 s).
    [[nodiscard]] std::optional<pid_t> StartedPid() const {
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(dir_ / "pid");
            pid_t pid = 0;
            if (in >> pid) return pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    // An argument holding a line break would come back as several entries, and a missing file
    // gives an empty list.
    [[nodiscard]] std::vector<std::string> RecordedArgs() const {
        std::ifstream in(dir_ / "args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Whether the child has exited and waits as a zombie to be reaped.
    static bool IsZombie(pid_t pid) {
        // The line reads like "123 (sh) Z 1 ...". The name in brackets may itself contain ')', so
        // the last one is sought and the state letter stands two characters after it. For a pid
        // that is gone the text is empty and the answer is false.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        auto close = text.rfind(')');
        return close != std::string::npos && text.size() > close + 2 && text[close + 2] == 'Z';
    }

    // ECHILD means this process has no such child left to wait for. If the child has exited but
    // wasn't reaped, this call reaps it and returns false, so asking twice can give two answers.
    static bool IsReaped(pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) == -1 && errno == ECHILD;
    }

    // Members are initialised in this order, and each of the next two is built from the one
    // before.
    support::TempFolder folder_{"url-opener"};
    const fs::path dir_ = folder_.path();
    const fs::path program_ = dir_ / "fake-open";
};

TEST_F(UrlOpenerTest, HandsTheUrlOverAsOneUnchangedArgumentWithNoShell) {
    // Each touch names its own file, so a shell that parsed any part of the link would leave a
    // trace in the temp folder.
    const std::string url = "https://example.com/a b?q=\"x\"&r='y';touch " + (dir_ / "semicolon").string() +
                            "$(touch " + (dir_ / "dollar").string() + ")`touch " + (dir_ / "backtick").string() + "`";
    {
        engine::LogCapture log;
        SystemUrlOpener opener(program_.string());
        opener.Open(url);
        ASSERT_TRUE(StartedPid());
        EXPECT_EQ(log.lines().size(), 0u) << (log.lines().empty() ? "" : log.lines()[0].text);
    }
    EXPECT_EQ(RecordedArgs(), std::vector<std::string>{url});
    for (const char* name : {"semicolon", "dollar", "backtick"}) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
}

TEST_F(UrlOpenerTest, RefusesLinksTheEngineWouldNotOpenWithoutStartingTheProgram) {
    const std::string refused[] = {
        "file:///etc/passwd", "javascript:alert(1)", "https://example.com/\ntouch x", "ftp://example.com", "https://",
    };
    for (const auto& url : refused) {
        engine::LogCapture log;
        {
            // The opener is destroyed before the checks, so anything logged on destruction is
            // compared too.
            SystemUrlOpener opener(program_.string());
            opener.Open(url);
        }
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Refusing to open link: not an http, https or market link"})
            << url;
        EXPECT_FALSE(fs::exists(dir_ / "pid")) << url;
    }
}

TEST_F(UrlOpenerTest, AMissingProgramWarnsOnceNamingItAndDoesNotThrow) {
    const std::string missing = (dir_ / "no-such-opener").string();
    engine::LogCapture log;
    SystemUrlOpener opener(missing);
    EXPECT_NO_THROW(opener.Open("https://example.com"));
    // The log is read with no waiting, so the failed start has to be reported before Open returns.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find(missing), std::string::npos) << log.lines()[0].text;
}

TEST_F(UrlOpenerTest, AFinishedHelperIsReapedOnTheNextOpen) {
    SystemUrlOpener opener(program_.string());
    opener.Open("https://example.com/first");
    auto pid = StartedPid();
    ASSERT_TRUE(pid);
    // Seeing the zombie first proves that the helper had ended and nobody had reaped it before the
    // second Open.
    for (int i = 0; i < 500 && !IsZombie(*pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(IsZombie(*pid));

    fs::remove(dir_ / "pid");
    opener.Open("https://example.com/second");
    EXPECT_TRUE(IsReaped(*pid));
    ASSERT_TRUE(StartedPid());
}

TEST_F(UrlOpenerTest, DestructionReapsFinishedHelpersAndDoesNotWaitLongForOneStillRunning) {
    // exec keeps the pid, so the recorded pid is that of sleep itself and the SIGKILL below leaves
    // no orphan.
    WriteProgram("exec sleep 30");
    pid_t running = 0;
    auto start = std::chrono::steady_clock::now();
    {
        SystemUrlOpener opener(program_.string());
        opener.Open("https://example.com/slow");
        auto pid = StartedPid();
        ASSERT_TRUE(pid);
        running = *pid;
    }
    // The limit is well under the 30 s sleep, so passing shows that destruction didn't wait for
    // the helper to finish.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(IsReaped(running));
    // The opener left this child behind, so the test ends and reaps it itself.
    kill(running, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(running, &status, 0), running);

    WriteProgram("");
    fs::remove(dir_ / "pid");
    pid_t quick = 0;
    {
        SystemUrlOpener opener(program_.string());
        opener.Open("https://example.com/quick");
        auto pid = StartedPid();
        ASSERT_TRUE(pid);
        quick = *pid;
    }
    EXPECT_TRUE(IsReaped(quick));
}

}  // namespace
