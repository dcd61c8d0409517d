#pragma once
// The engine's SMTP client: submits one mail per send to a server that must secure the
// connection with STARTTLS before the login, checking its certificate and host name the standard
// way. Each send runs on a worker thread of its own; its completion is handed to the engine's
// main-thread queue and reaches the handler at the start of a later frame.
//
// Nothing of the login is written anywhere: no libcurl verbose output, and no reason given to a
// caller holds the password.
//
// Main thread only, apart from the workers it starts.

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/mail/mail_message.h"
#include "platform/mail/smtp_settings.h"

namespace engine {
class Engine;
}

namespace platform::mail {

// A send that cannot start: settings or message refused before any connection.
class SmtpException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SendCompleted {
    std::string userToken;             // as given to SendAsync
    std::optional<std::string> error;  // why the server did not take the mail; empty when it did

    [[nodiscard]] bool accepted() const noexcept { return !error.has_value(); }
};

class SmtpClient;
using SendCompletedHandler = std::function<void(const SmtpClient& sender, const SendCompleted& e)>;

class SmtpClient {
public:
    // The engine's client. The first call adds it to the engine's frame; it lives as long as the
    // engine, and ending it cancels the sends still running and waits for their workers.
    static SmtpClient& For(engine::Engine& engine);

    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;
    ~SmtpClient();

    // Checks the settings and the message, then starts sending on a worker thread. Throws
    // SmtpException, with nothing started, for a host that is not a host name, a port out of
    // range, a timeout that is not positive, no user name or password, or a message whose
    // Problem() is not empty. `onCompleted` runs exactly once, on the main thread, when the
    // server has taken the mail or the send has failed. A message without a date or an id gets
    // them now (see MailMessage).
    void SendAsync(const SmtpSettings& server, MailMessage message, std::string userToken,
                   SendCompletedHandler onCompleted);

    // Sends whose worker has not ended yet.
    [[nodiscard]] std::size_t sendsInFlight() const;

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> ended{false};
    };

    explicit SmtpClient(engine::Engine& engine) : engine_(engine) {}
    void Run(Worker& worker, SmtpSettings server, MailMessage message, std::string userToken,
             SendCompletedHandler onCompleted);
    // Joins the workers that have ended (once per frame).
    void Reap();

    engine::Engine& engine_;
    std::list<Worker> workers_;
    std::atomic<bool> cancelled_{false};
    // Held while a worker hands its completion over, so that none does once the client closes.
    std::mutex handOverMutex_;
    bool open_ = true;
};

}  // namespace platform::mail
