#include "app/headless/opened_links.h"

#include <cstdio>
#include <string>

#include "engine/core/application.h"

namespace headless {
namespace {

// A link is outside input: its control characters are shown, not sent to the terminal.
std::string Printable(const std::string& url) {
    std::string out;
    for (const unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

void OpenedLinks::PrintNew() {
    const auto& urls = application_.openedUrls();
    if (printed_ == urls.size()) return;
    for (; printed_ < urls.size(); ++printed_) std::printf("Opened link: %s\n", Printable(urls[printed_]).c_str());
    std::fflush(stdout);
}

}  // namespace headless
