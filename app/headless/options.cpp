#include "app/headless/options.h"

#include <charconv>

namespace headless {

const char* const kUsage =
    "usage: gravelkid-headless [--content DIR] [--prefs FILE] [--platform android|iphone|other]\n"
    "                          [--seed N] [--dt SECONDS] [--until SECONDS] [--script FILE|-] [--scene NAME]\n"
    "                          [--ads auto|manual] [--events FILE] [--realtime]\n"
    "                          [--autoplay [--record FILE]]";

std::optional<engine::RuntimePlatform> ParsePlatform(const std::string& name) {
    if (name == "android") return engine::RuntimePlatform::Android;
    if (name == "iphone") return engine::RuntimePlatform::IPhonePlayer;
    if (name == "other") return engine::RuntimePlatform::Other;
    return std::nullopt;
}

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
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
        if (flag == "--content") {
            if (!(v = value())) return std::nullopt;
            o.content = *v;
        } else if (flag == "--prefs") {
            if (!(v = value())) return std::nullopt;
            o.prefs = *v;
        } else if (flag == "--platform") {
            if (!(v = value())) return std::nullopt;
            auto p = ParsePlatform(*v);
            if (!p) return bad(*v, "android, iphone or other");
            o.platform = *p;
            o.platformGiven = true;
        } else if (flag == "--seed") {
            if (!(v = value())) return std::nullopt;
            if (!ParseNumber(*v, o.seed)) return bad(*v, "a whole number");
        } else if (flag == "--dt") {
            if (!(v = value())) return std::nullopt;
            if (!ParseNumber(*v, o.dt) || !(o.dt > 0.0 && o.dt <= 1.0)) return bad(*v, "a frame time in (0, 1] seconds");
        } else if (flag == "--until") {
            if (!(v = value())) return std::nullopt;
            if (!ParseNumber(*v, o.until) || !(o.until >= 0.0)) return bad(*v, "a time in seconds");
        } else if (flag == "--script") {
            if (!(v = value())) return std::nullopt;
            o.script = *v;
        } else if (flag == "--scene") {
            if (!(v = value())) return std::nullopt;
            o.scene = *v;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--record") {
            if (!(v = value())) return std::nullopt;
            o.record = *v;
        } else if (flag == "--realtime") {
            o.realtime = true;
        } else if (flag == "--events") {
            if (!(v = value())) return std::nullopt;
            o.events = *v;
        } else if (flag == "--ads") {
            if (!(v = value())) return std::nullopt;
            if (*v != "auto" && *v != "manual") return bad(*v, "auto or manual");
            o.adsAuto = *v == "auto";
        } else {
            error = "unknown option \"" + flag + "\"";
            return std::nullopt;
        }
    }
    if (!o.record.empty() && !o.autoplay) {
        error = "--record needs --autoplay";
        return std::nullopt;
    }
    return o;
}

}  // namespace headless
