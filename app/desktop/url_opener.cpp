/*
 * Starts a helper process for each accepted link and keeps its process id until the child has been
 * collected. Open first reaps earlier children, then checks the link, then spawns; the destructor
 * reaps for a bounded time and then lets go. No thread or signal handler is involved, so a
 * finished helper stays a zombie until the next Open or the destructor.
 */
#include "app/desktop/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"

extern char** environ;

namespace desktop {

namespace {

constexpr auto kExitWait = std::chrono::seconds(2);

// posix_spawn_file_actions_t with the child's standard streams on /dev/null.
class QuietStreams {
public:
    QuietStreams() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ~QuietStreams() { posix_spawn_file_actions_destroy(&actions_); }
    QuietStreams(const QuietStreams&) = delete;
    QuietStreams& operator=(const QuietStreams&) = delete;

    [[nodiscard]] const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() {
    auto deadline = std::chrono::steady_clock::now() + kExitWait;
    ReapFinished();
    // Polls every 10 ms because waitpid has no timeout; the steady clock keeps the limit right if
    // the wall clock is changed.
    while (!children_.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ReapFinished();
    }
}

void SystemUrlOpener::Open(const std::string& url) {
    ReapFinished();
    if (!engine::IsOpenableUrl(url)) {
        engine::Log::Warning(engine::kRefusedLinkWarning);
        return;
    }
    QuietStreams streams;
    std::string argument = url;
    // The url is a single argv element, so blanks, quotes and & in it reach the program unchanged.
    // argv wants writable char pointers, hence the copy.
    char* argv[] = {program_.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number and need not set errno, so strerror takes the result.
    int failure = posix_spawnp(&pid, program_.c_str(), streams.get(), nullptr, argv, environ);
    if (failure != 0) {
        engine::Log::Warning("Cannot open link: cannot start " + program_ + " (" + std::strerror(failure) + ")");
        return;
    }
    children_.push_back(pid);
}

void SystemUrlOpener::ReapFinished() {
    // waitpid gives 0 for a child still running, which stays in the list, as does one whose check
    // was interrupted.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t result = waitpid(pid, &status, WNOHANG);
        // -1: already reaped elsewhere (or SIGCHLD ignored); either way it is no longer ours to wait for.
        return result == pid || (result == -1 && errno != EINTR);
    });
}

}  // namespace desktop
