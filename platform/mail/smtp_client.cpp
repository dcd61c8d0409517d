/*
 * Runs each mail submission on its own thread and brings the outcome back to the main thread.
 * SendAsync() completes and checks the message, then starts Run() with a new entry of workers_.
 * Run() blocks in Submit(), posts the completion and flags its entry as ended; Reap(), a frame
 * hook, later joins and removes it. The list itself changes only on the main thread, while workers
 * share cancelled_ and, under handOverMutex_, open_.
 */
#include "platform/mail/smtp_client.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/content/settings.h"
#include "engine/core/engine.h"
#include "platform/mail/smtp_submission.h"

namespace platform::mail {
namespace {

// A DNS name, an IPv4 address, or an IPv6 address in brackets: nothing that could change the
// URL the host is put into.
[[nodiscard]] bool IsHost(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    // Brackets keep the colons of an IPv6 address apart from the one before the port: "[::1]"
    // passes, while "::1" and "[]" are refused.
    if (host.front() == '[')
        return host.size() > 2 && host.back() == ']' && std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
               });
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; });
}

// Throws for the first problem found, so the order decides which reason the caller sees: an empty
// host is reported as unset, not as malformed.
void Check(const SmtpSettings& server, const MailMessage& message) {
    if (server.host.empty()) throw SmtpException("no SMTP server host is set");
    if (!IsHost(server.host)) throw SmtpException("the SMTP server host is not a host name or an IP address");
    if (server.port < 1 || server.port > 65535)
        throw SmtpException("the SMTP port " + std::to_string(server.port) + " is not a TCP port");
    if (server.timeoutMs <= 0) throw SmtpException("the SMTP timeout must be more than 0 ms");
    if (server.userName.empty()) throw SmtpException("no user name for the SMTP login");
    if (server.password.empty())
        throw SmtpException("no password for the SMTP login: set " +
                            engine::Settings::SecretEnvironmentVariable(SmtpSettings::kPasswordSecret) +
                            " or \"secrets\": {\"" + SmtpSettings::kPasswordSecret +
                            "\": ...} in the user settings file");
    if (const auto problem = message.Problem()) throw SmtpException(*problem);
}

}  // namespace

SmtpClient& SmtpClient::For(engine::Engine& engine) {
    return engine.Service<SmtpClient>([&engine] {
        auto* client = new SmtpClient(engine);
        engine.AddFrameHook([client] { client->Reap(); });
        return client;
    });
}

// The order matters. Setting cancelled_ makes running submissions stop early, and clearing open_
// keeps workers from posting callbacks that refer to this client. The joins come after the lock is
// released, because a worker needs that mutex to finish and would otherwise wait forever.
SmtpClient::~SmtpClient() {
    cancelled_ = true;
    {
        std::lock_guard lock(handOverMutex_);
        open_ = false;
    }
    for (Worker& worker : workers_) worker.thread.join();
}

void SmtpClient::SendAsync(const SmtpSettings& server, MailMessage message, std::string userToken,
                           SendCompletedHandler onCompleted) {
    // A new message is dated, and named once for good, when it is handed over for sending.
    const auto now = std::chrono::system_clock::now();
    if (message.date.empty()) message.date = MailDate(now);
    if (message.messageId.empty()) message.messageId = NewMessageId(message.from, now);
    // Comes after the date and id are filled in, so that generated values are tested too.
    Check(server, message);
    if (!InitialiseSmtp()) throw SmtpException("the mail client could not be set up");
    // A std::list keeps each entry at a fixed address while others come and go, which the
    // reference held by the thread depends on.
    Worker& worker = workers_.emplace_back();
    try {
        worker.thread = std::thread(&SmtpClient::Run, this, std::ref(worker), server, std::move(message),
                                    std::move(userToken), std::move(onCompleted));
    } catch (const std::system_error& e) {
        // With no thread behind it, the entry would never be flagged as ended, and the
        // destructor's join would throw.
        workers_.pop_back();
        throw SmtpException(std::string("the send could not be started: ") + e.what());
    }
}

std::size_t SmtpClient::sendsInFlight() const {
    return static_cast<std::size_t>(
        std::count_if(workers_.begin(), workers_.end(), [](const Worker& worker) { return !worker.ended.load(); }));
}

void SmtpClient::Run(Worker& worker, SmtpSettings server, MailMessage message, std::string userToken,
                     SendCompletedHandler onCompleted) {
    SendCompleted completed{std::move(userToken), Submit(server, message, cancelled_)};
    {
        // Testing open_ and posting under one lock leaves no gap in which the destructor could
        // close the client; after that the completion is dropped.
        std::lock_guard lock(handOverMutex_);
        if (open_)
            engine_.PostToMainThread([this, onCompleted = std::move(onCompleted), completed = std::move(completed)] {
                if (onCompleted) onCompleted(*this, completed);
            });
    }
    worker.ended = true;
}

void SmtpClient::Reap() {
    workers_.remove_if([](Worker& worker) {
        if (!worker.ended.load()) return false;
        // Destroying a std::thread that is still joinable ends the process, so the join must
        // precede removal. It waits briefly at most, since the flag is the last thing Run() sets.
        worker.thread.join();
        return true;
    });
}

}  // namespace platform::mail
