#include "app/desktop/options.h"

#include <cmath>

namespace desktop {

const char* const kUsage =
    "usage: gravelkid [--content DIR] [--prefs FILE] [--platform android|iphone|other] [--seed N]\n"
    "                 [--window WxH] [--screenshot FILE --at SECONDS]... [--frames N] [--autoplay]\n"
    "                 [--help]";

namespace {

constexpr int kMaxWindowSide = 8192;

bool ParseSide(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 1 && out <= kMaxWindowSide;
}

bool ReadWindowSize(app::ArgumentCursor& cursor, Options& o) {
    const std::string* value = cursor.Value();
    if (!value) return false;
    const std::string_view all(*value);
    const auto x = all.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ParseSide(all.substr(0, x), w) || !ParseSide(all.substr(x + 1), h))
        return cursor.Bad(all, "a size WIDTHxHEIGHT, each 1 to 8192");
    o.windowWidth = w;
    o.windowHeight = h;
    return true;
}

std::string ShotWithoutTime(const Options& o) {
    return "--screenshot " + o.shots.back().file.string() + " needs --at SECONDS";
}

// `shotWaitsForTime`: the last --screenshot has not had its --at yet.
bool ReadOption(app::ArgumentCursor& cursor, Options& o, bool& shotWaitsForTime) {
    switch (app::ReadLaunchOption(cursor, o)) {
        case app::OptionRead::Taken: return true;
        case app::OptionRead::Bad: return false;
        case app::OptionRead::NotMine: break;
    }
    const std::string& flag = cursor.flag();
    if (flag == "--window") return ReadWindowSize(cursor, o);
    if (flag == "--screenshot") {
        if (shotWaitsForTime) return cursor.Fail(ShotWithoutTime(o));
        const std::string* file = cursor.Value();
        if (!file) return false;
        o.shots.push_back({.file = *file});
        shotWaitsForTime = true;
        return true;
    }
    if (flag == "--at") {
        if (!shotWaitsForTime) return cursor.Fail("--at needs a --screenshot FILE before it");
        shotWaitsForTime = false;
        return cursor.Number(o.shots.back().at, "a time in seconds",
                             [](double at) { return std::isfinite(at) && at >= 0.0; });
    }
    if (flag == "--frames") return cursor.Number(o.frames, "a frame count of 1 or more", [](int n) { return n >= 1; });
    if (flag == "--autoplay") return o.autoplay = true;
    return cursor.Fail("unknown option \"" + flag + "\"");
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool shotWaitsForTime = false;
    app::ArgumentCursor cursor(args, error);
    while (cursor.Next()) {
        if (cursor.flag() == "--help") {
            o.help = true;
            return o;
        }
        if (!ReadOption(cursor, o, shotWaitsForTime)) return std::nullopt;
    }
    if (shotWaitsForTime) {
        error = ShotWithoutTime(o);
        return std::nullopt;
    }
    return o;
}

}  // namespace desktop
