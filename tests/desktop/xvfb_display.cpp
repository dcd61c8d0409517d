/*
 * Starts an X server as a child process, learns which display it chose and stops it again. After
 * the fork the child redirects its output and execs, while the parent reads one pipe for an exec
 * failure and then another for the display number. The server's output goes to a temp log, which
 * error messages quote and Stop deletes. The parent must close its own write ends before reading,
 * since a read sees end of file only when no writer is left.
 */
#include "tests/desktop/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace desktop_test {
namespace {

constexpr int kDisplayFd = 3;  // the descriptor the server writes its display number to
constexpr int kReadyTimeoutMs = 10000;
constexpr auto kStopGrace = std::chrono::seconds(3);

// Owns both ends of a pipe; -1 marks an end as closed, so closing early and again in the
// destructor is harmless. Both ends are close-on-exec, which the exec error report relies on.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        read = fds[0];
        write = fds[1];
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void CloseRead() {
        if (read >= 0) close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
};

// In the forked child: only calls that are safe between fork and exec.
[[noreturn]] void ExecServer(char* const* argv, int displayFd, int logFd, int execErrorFd) {
    // The server must not outlive a test program that dies without running its destructors.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Copies made by dup2 don't carry close-on-exec, so the log stays open as stdout and stderr
    // while logFd itself closes.
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    // dup2 of a descriptor onto itself changes nothing and would leave close-on-exec set, so in
    // that case the flag is cleared directly.
    if (displayFd == kDisplayFd)
        fcntl(kDisplayFd, F_SETFD, 0);
    else
        dup2(displayFd, kDisplayFd);
    execvp(argv[0], argv);
    // Reached only when execvp failed. errno is saved before the write can change it.
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(execErrorFd, &error, sizeof error);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which must not run
    // or be flushed twice.
    _exit(127);
}

}  // namespace

XvfbDisplay::XvfbDisplay(const std::string& screen) {
    std::string logTemplate = (std::filesystem::temp_directory_path() / "gk-xvfb-XXXXXX").string();
    // mkostemp replaces the X's in place, so logTemplate holds the real path afterwards.
    const int logFd = mkostemp(logTemplate.data(), O_CLOEXEC);
    if (logFd < 0) throw std::runtime_error(std::string("cannot create the Xvfb log file: ") + std::strerror(errno));
    log_ = logTemplate;

    std::vector<std::string> args = {
        "Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    // The pointers refer into args, which must not change from here on. The list is built before
    // the fork because allocating memory in the child may not be safe.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Pipe display, execError;
    pid_ = fork();
    if (pid_ < 0) {
        close(logFd);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) ExecServer(argv.data(), display.write, logFd, execError.write);
    close(logFd);
    display.CloseWrite();
    execError.CloseWrite();

    int execErrno = 0;
    // A successful exec closes the child's write end and read returns 0; a failed one delivers a
    // whole int. Either way this waits only until the exec is decided.
    if (read(execError.read, &execErrno, sizeof execErrno) == static_cast<ssize_t>(sizeof execErrno)) {
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        std::filesystem::remove(log_);
        if (execErrno == ENOENT)
            throw std::runtime_error(
                "Xvfb is not installed (not found on PATH); scripts/setup installs it (package xvfb)");
        throw std::runtime_error(std::string("cannot run Xvfb: ") + std::strerror(execErrno));
    }
    try {
        name_ = std::string(":").append(ReadDisplayNumber(display.read));
    } catch (...) {
        // The destructor doesn't run when a constructor throws, so the server and log are cleaned
        // up here. The exception already holds the log's text.
        Stop();
        throw;
    }
}

XvfbDisplay::~XvfbDisplay() { Stop(); }

void XvfbDisplay::Stop() noexcept {
    // The guard matters: kill with pid -1 would signal every process this user may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
        // waitpid gives 0 while the server still runs; its pid or an error ends the loop.
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
    }
    if (!log_.empty()) {
        // The overload with an error code doesn't throw, which a noexcept function needs.
        std::error_code ignored;
        std::filesystem::remove(log_, ignored);
        log_.clear();
    }
}

std::string XvfbDisplay::ReadDisplayNumber(int fd) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyTimeoutMs);
    for (;;) {
        // The time left is worked out anew on each pass, so the limit covers the whole number and
        // not each byte, and interrupted calls don't extend it.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        // With no time left poll is skipped, because a negative timeout would make it wait
        // forever.
        const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0)
            throw std::runtime_error("Xvfb gave no display number within " + std::to_string(kReadyTimeoutMs / 1000) +
                                     " s; its output:\n" + ServerLog());
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw std::runtime_error("Xvfb exited before it took clients; its output:\n" + ServerLog());
        // The line break ends the number: "57\n" gives "57", and the name becomes ":57".
        if (c == '\n') break;
        number += c;
    }
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error("Xvfb wrote \"" + number + "\" instead of a display number");
    return number;
}

std::string XvfbDisplay::ServerLog() const {
    std::ifstream in(log_);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace desktop_test
