#include "app/headless/options.h"

namespace headless {

const char* const kUsage =
    "usage: gravelkid-headless [--content DIR] [--prefs FILE] [--platform android|iphone|other]\n"
    "                          [--seed N] [--dt SECONDS] [--until SECONDS] [--script FILE|-] [--scene NAME]\n"
    "                          [--ads auto|manual] [--events FILE] [--realtime]\n"
    "                          [--autoplay [--record FILE] [--levels N]]";

namespace {

// Reads the value of a flag that takes text.
bool Text(app::ArgumentCursor& cursor, std::string& out) {
    const std::string* value = cursor.Value();
    if (value) out = *value;
    return value != nullptr;
}

bool ReadOption(app::ArgumentCursor& cursor, Options& o) {
    switch (app::ReadLaunchOption(cursor, o)) {
        case app::OptionRead::Taken: return true;
        case app::OptionRead::Bad: return false;
        case app::OptionRead::NotMine: break;
    }
    const std::string& flag = cursor.flag();
    if (flag == "--dt")
        return cursor.Number(o.dt, "a frame time in (0, 1] seconds", [](double dt) { return dt > 0.0 && dt <= 1.0; });
    if (flag == "--until") return cursor.Number(o.until, "a time in seconds", [](double t) { return t >= 0.0; });
    if (flag == "--script") return Text(cursor, o.script);
    if (flag == "--scene") return Text(cursor, o.scene);
    if (flag == "--record") return Text(cursor, o.record);
    if (flag == "--events") return Text(cursor, o.events);
    if (flag == "--autoplay") return o.autoplay = true;
    if (flag == "--levels") return cursor.Number(o.levels, "a count of levels, 1 or more", [](int n) { return n >= 1; });
    if (flag == "--realtime") return o.realtime = true;
    if (flag == "--ads") {
        std::string mode;
        if (!Text(cursor, mode)) return false;
        if (mode != "auto" && mode != "manual") return cursor.Bad(mode, "auto or manual");
        o.adsAuto = mode == "auto";
        return true;
    }
    return cursor.Fail("unknown option \"" + flag + "\"");
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    app::ArgumentCursor cursor(args, error);
    while (cursor.Next())
        if (!ReadOption(cursor, o)) return std::nullopt;
    if (!o.record.empty() && !o.autoplay) {
        error = "--record needs --autoplay";
        return std::nullopt;
    }
    if (o.levels > 0 && !o.autoplay) {
        error = "--levels needs --autoplay";
        return std::nullopt;
    }
    return o;
}

}  // namespace headless
