#include "app/desktop/options.h"

#include <charconv>
#include <cmath>

#include "app/headless/options.h"

namespace desktop {

const char* const kUsage =
    "usage: gravelkid [--content DIR] [--prefs FILE] [--platform android|iphone|other] [--seed N]\n"
    "                 [--window WxH] [--screenshot FILE --at SECONDS]... [--frames N] [--autoplay]\n"
    "                 [--help]";

namespace {

constexpr int kMaxWindowSide = 8192;

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    std::string_view all(text);
    int w = 0;
    int h = 0;
    if (!ParseNumber(all.substr(0, x), w) || !ParseNumber(all.substr(x + 1), h)) return false;
    if (w < 1 || w > kMaxWindowSide || h < 1 || h > kMaxWindowSide) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool shotWaitsForTime = false;  // the last --screenshot has not had its --at yet
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        auto bad = [&](const std::string& v, const char* what) {
            error = flag + ": \"" + v + "\" is not " + what;
            return std::nullopt;
        };
        const std::string* v = nullptr;
        if (flag == "--help") {
            o.help = true;
            return o;
        } else if (flag == "--content") {
            if (!(v = value())) return std::nullopt;
            o.content = *v;
        } else if (flag == "--prefs") {
            if (!(v = value())) return std::nullopt;
            o.prefs = *v;
        } else if (flag == "--platform") {
            if (!(v = value())) return std::nullopt;
            auto p = headless::ParsePlatform(*v);
            if (!p) return bad(*v, "android, iphone or other");
            o.platform = *p;
            o.platformGiven = true;
        } else if (flag == "--seed") {
            if (!(v = value())) return std::nullopt;
            if (!ParseNumber(std::string_view(*v), o.seed)) return bad(*v, "a whole number");
        } else if (flag == "--window") {
            if (!(v = value())) return std::nullopt;
            if (!ParseWindowSize(*v, o.windowWidth, o.windowHeight))
                return bad(*v, "a size WIDTHxHEIGHT, each 1 to 8192");
        } else if (flag == "--screenshot") {
            if (shotWaitsForTime) {
                error = "--screenshot " + o.shots.back().file.string() + " needs --at SECONDS";
                return std::nullopt;
            }
            if (!(v = value())) return std::nullopt;
            o.shots.push_back({.file = *v});
            shotWaitsForTime = true;
        } else if (flag == "--at") {
            if (!shotWaitsForTime) {
                error = "--at needs a --screenshot FILE before it";
                return std::nullopt;
            }
            if (!(v = value())) return std::nullopt;
            double at = 0.0;
            if (!ParseNumber(std::string_view(*v), at) || !std::isfinite(at) || at < 0.0)
                return bad(*v, "a time in seconds");
            o.shots.back().at = at;
            shotWaitsForTime = false;
        } else if (flag == "--frames") {
            if (!(v = value())) return std::nullopt;
            if (!ParseNumber(std::string_view(*v), o.frames) || o.frames < 1) return bad(*v, "a frame count of 1 or more");
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else {
            error = "unknown option \"" + flag + "\"";
            return std::nullopt;
        }
    }
    if (shotWaitsForTime) {
        error = "--screenshot " + o.shots.back().file.string() + " needs --at SECONDS";
        return std::nullopt;
    }
    return o;
}

}  // namespace desktop
