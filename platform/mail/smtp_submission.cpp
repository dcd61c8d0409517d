/*
 * Carries out one SMTP transfer on the calling thread with a libcurl easy handle. Submit()
 * prepares the URL, envelope and message text, has ReadUpload() feed the text and CheckCancelled()
 * watch the caller's flag, then blocks until the transfer ends and turns the result code into a
 * reason. Each call has a handle and buffers of its own, so several can run side by side once
 * InitialiseSmtp() has succeeded.
 */
#include "platform/mail/smtp_submission.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

namespace platform::mail {
namespace {

// Progress through text owned elsewhere: `data` is only a view, so the string behind it must
// outlive the transfer.
struct Upload {
    std::string_view data;
    std::size_t sent = 0;
};

// Copies the next piece that fits. With a 65,536-byte buffer, a message of 100,000 bytes goes out
// as 65,536, then 34,464, then 0, which tells libcurl that the upload is complete.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* userData) {
    auto& upload = *static_cast<Upload*>(userData);
    const std::size_t n = std::min(size * count, upload.data.size() - upload.sent);
    std::memcpy(buffer, upload.data.data() + upload.sent, n);
    upload.sent += n;
    return n;
}

// libcurl asks at least once a second, whatever the connection is doing.
int CheckCancelled(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Submit() reports
    // as a cancelled send.
    return static_cast<const std::atomic<bool>*>(userData)->load() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

bool InitialiseSmtp() {
    // The static runs the set-up once; later calls repeat the first result, even a failure.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

std::optional<std::string> Submit(const SmtpSettings& server, const MailMessage& message,
                                  const std::atomic<bool>& cancelled) {
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) return "the mail client could not be set up";
    const std::string recipient = "<" + message.to + ">";
    // libcurl does not copy this list, so it must stay alive until the transfer is over.
    std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(nullptr, recipient.c_str()));
    if (!recipients) return "the mail client could not be set up";

    const std::string url = "smtp://" + server.host + ":" + std::to_string(server.port);
    const std::string sender = "<" + message.from + ">";
    const std::string wire = message.Wire();
    Upload upload{wire};
    char errorText[CURL_ERROR_SIZE] = "";

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    // Keeps libcurl from using signals for timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS or nothing: without it the login would cross the network in clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name this host; the peer check alone would accept a
    // valid certificate issued for another one.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, server.caFile.c_str());
    // Only the login given here, never one from the user's .netrc.
    curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl_easy_setopt(c, CURLOPT_USERNAME, server.userName.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, server.password.c_str());
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, server.timeoutMs);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    // Progress calls are off by default, and without them CheckCancelled() would never run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CheckCancelled);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &cancelled);

    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK) return std::nullopt;
    if (result == CURLE_ABORTED_BY_CALLBACK) return "the send was cancelled";
    std::string reason = curl_easy_strerror(result);
    // Adds libcurl's detail only when there is some and it differs from the general text, so the
    // reason is not doubled.
    if (errorText[0] != '\0' && reason != errorText) reason += ": " + std::string(errorText);
    return reason;
}

}  // namespace platform::mail
