/*
 * Keeps a record of requested links and passes those with a permitted scheme to the front-end's
 * opener, if one is installed.
 */
#include "engine/core/application.h"

#include "engine/core/log.h"

namespace engine {

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::Other: return "Other";
    }
    return "Other";
}

bool IsOpenableUrl(const std::string& url) {
    // Read as signed char, bytes from 0x80 up would be negative and count as control characters,
    // refusing any UTF-8 text.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    for (const char* scheme : {"http://", "https://", "market://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

void Application::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    if (!urlOpener) return;
    if (IsOpenableUrl(url))
        urlOpener(url);
    else
        Log::Warning(kRefusedLinkWarning);
}

}  // namespace engine
