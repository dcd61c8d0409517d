#pragma once
// Running the desktop game from a test: child programs started without a shell, the lines they
// write with the moment each arrived, and xdotool for the mouse.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace desktop_test {

using Clock = std::chrono::steady_clock;

inline constexpr auto kLineTimeout = std::chrono::seconds(10);

[[nodiscard]] inline std::string Joined(const std::vector<std::string>& argv) {
    std::string out;
    for (const auto& a : argv) out += (out.empty() ? "" : " ") + a;
    return out;
}

// The environment of this process with some variables replaced.
class Environment {
public:
    Environment() {
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const size_t eq = entry.find('=');
            if (eq != std::string::npos) values_[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    void Set(const std::string& name, const std::string& value) { values_[name] = value; }
    [[nodiscard]] std::vector<std::string> Entries() const {
        std::vector<std::string> out;
        for (const auto& [name, value] : values_) out.push_back(name + "=" + value);
        return out;
    }

private:
    std::map<std::string, std::string> values_;
};

// A child program started without a shell; its standard output can come back through a pipe.
class Child {
public:
    Child(const std::vector<std::string>& argv, const Environment& env, bool pipeStdout,
          const std::filesystem::path& stderrFile = "/dev/null") {
        int fds[2] = {-1, -1};
        if (pipeStdout && pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (pipeStdout) {
            posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);

        std::vector<std::string> args = argv, envEntries = env.Entries();
        std::vector<char*> cargv, cenv;
        for (auto& a : args) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        for (auto& e : envEntries) cenv.push_back(e.data());
        cenv.push_back(nullptr);

        const int error = posix_spawnp(&pid_, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
        posix_spawn_file_actions_destroy(&actions);
        if (pipeStdout) close(fds[1]);
        if (error != 0) {
            if (pipeStdout) close(fds[0]);
            pid_ = -1;
            throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
        }
        stdout_ = fds[0];
    }
    ~Child() {
        Kill();
        if (stdout_ >= 0) close(stdout_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] int stdoutFd() const { return stdout_; }

    // The exit code (128 + signal for a killed child); nullopt if it still runs at the deadline.
    [[nodiscard]] std::optional<int> Wait(Clock::duration timeout) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            int status = 0;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

// Lines a child writes, each with the moment it arrived.
class LineReader {
public:
    struct Line {
        std::string text;
        Clock::time_point at;
    };

    explicit LineReader(int fd) : thread_([this, fd] { Read(fd); }) {}
    ~LineReader() { thread_.join(); }  // the child's end closes when it exits or is killed
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The first line that contains `text`; nullopt if none came in time or the output ended.
    [[nodiscard]] std::optional<Line> WaitFor(const std::string& text) {
        std::unique_lock lock(mutex_);
        std::optional<Line> found;
        cv_.wait_for(lock, kLineTimeout, [&] {
            for (const Line& line : lines_)
                if (line.text.find(text) != std::string::npos) {
                    found = line;
                    return true;
                }
            return closed_;
        });
        return found;
    }
    [[nodiscard]] std::string All() {
        std::lock_guard lock(mutex_);
        std::string out;
        for (const auto& line : lines_) out += line.text + "\n";
        return out;
    }

private:
    void Read(int fd) {
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            const auto now = Clock::now();
            pending.append(buffer, static_cast<size_t>(got));
            std::lock_guard lock(mutex_);
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
                lines_.push_back({pending.substr(0, nl), now});
            cv_.notify_all();
        }
        std::lock_guard lock(mutex_);
        if (!pending.empty()) lines_.push_back({pending, Clock::now()});
        closed_ = true;
        cv_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Line> lines_;
    bool closed_ = false;
    std::thread thread_;
};

// The game with its output read as it comes; killed if the test ends before it does.
struct GameProcess {
    GameProcess(const std::vector<std::string>& argv, const Environment& env, const std::filesystem::path& stderrFile)
        : child(argv, env, true, stderrFile), out(child.stdoutFd()) {}
    ~GameProcess() { child.Kill(); }  // before `out` waits for the end of the output
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    Child child;
    LineReader out;
};

// Runs xdotool on the display and returns its output; throws when it fails or hangs.
inline std::string Xdotool(const Environment& env, const std::vector<std::string>& args,
                           Clock::duration timeout = std::chrono::seconds(5)) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    Child child(argv, env, true);
    std::string out;
    std::thread reader([&] {
        char buffer[256];
        for (ssize_t got; (got = read(child.stdoutFd(), buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<size_t>(got));
    });
    const std::optional<int> code = child.Wait(timeout);
    if (!code) child.Kill();
    const bool ok = code && *code == 0;
    reader.join();
    if (!ok) throw std::runtime_error(Joined(argv) + (code ? " failed with " + std::to_string(*code) : " hung"));
    return out;
}

// A point of the window, from its top-left corner.
struct WindowPoint {
    int x = 0, y = 0;
};

}  // namespace desktop_test
