/*
 * Runs the outside programs the mail tests need and reads back what they did. MailTestServer
 * starts its script with a pipe to its input and one from its output, and waits for the line that
 * names the port. After that the server reports through a file with one JSON record per line,
 * which is read afresh at each query. Closing the input pipe tells the server to end. Problems are
 * reported as test failures, not exceptions, so a server that did not start is left with port 0.
 */
#pragma once
// What the mail tests share: a scratch folder, certificates made with openssl for the run, the
// local SMTP server of mail_test_server.py (Debian's aiosmtpd, run by /usr/bin/python3) on a
// loopback port, and a capture of the process's standard error.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

// POSIX leaves this declaration to the program; passing it on gives the child processes this
// process's environment.
extern char** environ;

namespace platform::mail::testing {

// Full paths, because posix_spawn() does not search PATH.
inline constexpr const char* kPython = "/usr/bin/python3";
inline constexpr const char* kOpenssl = "/usr/bin/openssl";

// Runs a program with its output sent to `log`; its exit status, or -1 if it could not start.
inline int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added. Input from /dev/null keeps a program from
    // waiting for someone to type, and standard error is copied from 1 after 1 has been opened on
    // the log.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    // The pointers lead into the strings of argv, which outlive the call; the list has to end with
    // a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A program ended by a signal has no exit status and gives -1 too.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct Certificate {
    std::filesystem::path cert;
    std::filesystem::path key;
};

// A self-signed certificate (its own authority) for the subject alternative names given, as
// "DNS:localhost,IP:127.0.0.1".
inline Certificate MakeCertificate(const std::filesystem::path& dir, const std::string& stem,
                                   const std::string& altNames) {
    // The stem "trusted" gives trusted.pem, trusted.key and the subject /CN=trusted, so stems must
    // differ within a folder. -nodes leaves the key without a passphrase, which the server would
    // otherwise have to be given.
    Certificate c{dir / (stem + ".pem"), dir / (stem + ".key")};
    const int status =
        RunProgram({kOpenssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", c.key.string(), "-out", c.cert.string(), "-days", "2", "-subj", "/CN=" + stem, "-addext",
                    "subjectAltName=" + altNames},
                   dir / "openssl.log");
    EXPECT_EQ(status, 0) << "openssl could not make " << stem;
    return c;
}

class MailTestServer {
public:
    enum class Mode { StartTls, Plain, Silent };

    struct Options {
        Mode mode = Mode::StartTls;
        Certificate certificate;
        std::string user;
        std::string password;
    };

    MailTestServer(const std::filesystem::path& dir, const Options& options) : out_(dir / "received.jsonl") {
        int toServer[2];
        int fromServer[2];
        // With O_CLOEXEC the child keeps just the ends copied to its 0 and 1. If it inherited the
        // writing end of its own input, it would not see that input close.
        if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes for the mail server";
            return;
        }
        const std::string mode = options.mode == Mode::StartTls ? "starttls"
                                 : options.mode == Mode::Plain  ? "plain"
                                                                : "silent";
        std::vector<std::string> argv{kPython,      std::string(GK_SOURCE_DIR) + "/tests/platform/mail_test_server.py",
                                      "--mode",     mode,
                                      "--user",     options.user,
                                      "--password", options.password,
                                      "--out",      out_.string()};
        if (options.mode == Mode::StartTls)
            argv.insert(argv.end(),
                        {"--cert", options.certificate.cert.string(), "--key", options.certificate.key.string()});
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);

        const std::string errors = (dir / "server.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const int spawned = posix_spawn(&pid_, kPython, &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The child's ends are closed here, or the read for the READY line would not see the end
        // of the output when the server dies early.
        close(toServer[0]);
        close(fromServer[1]);
        stdin_ = toServer[1];
        if (spawned != 0) {
            // After a failed spawn the pid holds nothing usable; 0 keeps the destructor from
            // signalling or waiting for it.
            pid_ = 0;
            close(fromServer[0]);
            ADD_FAILURE() << "cannot start " << kPython;
            return;
        }
        port_ = WaitForReady(fromServer[0]);
        close(fromServer[0]);
        if (port_ == 0) ADD_FAILURE() << "the mail server did not start: " << ReadFile(errors);
    }

    ~MailTestServer() {
        if (stdin_ >= 0) close(stdin_);  // the server ends when its input closes
        if (pid_ > 0) {
            // Sent in addition to the closed input, in case the server does not react to that.
            // waitpid() then blocks until the process is gone and clears its entry.
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    // A copy would close the same descriptor and wait for the same process a second time.
    MailTestServer(const MailTestServer&) = delete;
    MailTestServer& operator=(const MailTestServer&) = delete;

    [[nodiscard]] int port() const { return port_; }

    [[nodiscard]] std::vector<nlohmann::json> Records(const std::string& event) const {
        std::vector<nlohmann::json> records;
        std::ifstream in(out_);
        for (std::string line; std::getline(in, line);) {
            // With false as the last argument a bad line gives a discarded value instead of an
            // exception, so a record the server is still writing is skipped.
            nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
            if (!record.is_discarded() && record.value("event", "") == event) records.push_back(std::move(record));
        }
        return records;
    }
    [[nodiscard]] std::vector<nlohmann::json> Mails() const { return Records("mail"); }
    [[nodiscard]] std::size_t Connections() const { return Records("connect").size(); }

    static std::string Unhex(const std::string& hex) {
        std::string bytes;
        // Takes two digits at a time, so "0d0a" becomes CR LF; a single digit left at the end is
        // dropped.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return bytes;
    }
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    // The port from the "READY <port>" line; 0 if none comes in time (the machine may be busy).
    static int WaitForReady(int fd) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            // Waits at most 200 ms at a time, so the deadline is looked at again even when the
            // server prints nothing.
            if (poll(&p, 1, 200) <= 0) continue;
            char c = 0;
            // The output was closed before a READY line came, so the server has ended and waiting
            // longer is no use.
            if (read(fd, &c, 1) != 1) return 0;
            if (c != '\n') {
                line += c;
                continue;
            }
            // "READY 2525" gives 2525, the text after the first six characters. Other lines are
            // dropped.
            if (line.rfind("READY ", 0) == 0) return std::stoi(line.substr(6));
            line.clear();
        }
        return 0;
    }

    std::filesystem::path out_;
    pid_t pid_ = 0;
    int stdin_ = -1;
    int port_ = 0;
};

// Everything written to the process's standard error while alive (libcurl's verbose output
// would go there).
class StderrCapture {
public:
    explicit StderrCapture(std::filesystem::path file) : file_(std::move(file)) {
        // Text still in the buffer belongs to the time before the capture, so it goes out to the
        // old target first. The switch is made on descriptor 2 itself, which also catches writers
        // that do not use the stderr stream.
        std::fflush(stderr);
        saved_ = dup(2);
        const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~StderrCapture() { Restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and returns what was written.
    std::string Text() {
        Restore();
        return MailTestServer::ReadFile(file_);
    }

private:
    void Restore() {
        // -1 marks a capture that has ended, so the destructor does nothing after Text().
        // Otherwise the buffer is flushed while 2 still leads to the file, and the text is
        // complete when read.
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }

    std::filesystem::path file_;
    int saved_ = -1;
};

// Ticks the engine (and lets wall-clock time pass for the network) until `done` holds; false
// if it does not within `seconds`.
inline bool TickUntil(engine::Engine& engine, const std::function<bool()>& done, double seconds = 60.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The engine is told 1/60 s has passed while the loop sleeps for 2 ms, so engine time can
        // run ahead of the clock. The deadline is measured by the clock. As the condition is
        // tested first, one that already holds returns without a tick.
        engine.Tick(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace platform::mail::testing
