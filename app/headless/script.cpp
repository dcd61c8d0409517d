#include "app/headless/script.h"

#include <charconv>
#include <sstream>

namespace headless {
namespace {

struct VerbRule {
    const char* verb;
    std::size_t minArgs;
    std::size_t maxArgs;
    const char* usage;
};

constexpr VerbRule kVerbs[] = {
    {"press", 0, 2, "press [X Y]"},
    {"lift", 0, 0, "lift"},
    {"drag", 2, 2, "drag X Y"},
    {"click", 1, 1, "click TARGET"},
    {"type", 1, 1, "type TARGET = TEXT"},
    {"inspect", 1, 1, "inspect TARGET"},
    {"focus", 1, 1, "focus lost|gained"},
    {"pause", 0, 0, "pause"},
    {"resume", 0, 0, "resume"},
    {"quit", 0, 0, "quit"},
    {"ad", 2, 3, "ad rewarded finish|skip, ad interstitial close or ad KIND fill on|off"},
    {"net", 1, 1, "net on|off"},
    {"push", 2, 2, "push token TEXT or push message SENDER"},
};

const VerbRule* FindVerb(const std::string& verb) {
    for (const auto& rule : kVerbs)
        if (verb == rule.verb) return &rule;
    return nullptr;
}

bool ParseNumber(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool IsAdEvent(const std::vector<std::string>& a) {
    if (a.size() == 2) return (a[0] == "rewarded" && (a[1] == "finish" || a[1] == "skip")) ||
                              (a[0] == "interstitial" && a[1] == "close");
    bool kind = a[0] == "interstitial" || a[0] == "rewarded" || a[0] == "banner";
    return kind && a[1] == "fill" && (a[2] == "on" || a[2] == "off");
}

std::optional<std::string> CheckArgs(const ScriptEvent& e, const VerbRule& rule) {
    if (e.args.size() < rule.minArgs || e.args.size() > rule.maxArgs || (e.verb == "press" && e.args.size() == 1))
        return std::string("expected \"") + rule.usage + "\"";
    if (e.verb == "press" || e.verb == "drag") {
        double v = 0;
        for (const auto& a : e.args)
            if (!ParseNumber(a, v)) return "\"" + a + "\" is not a number";
    }
    if (e.verb == "focus" && e.args[0] != "lost" && e.args[0] != "gained") return "expected \"focus lost|gained\"";
    if (e.verb == "push" && e.args[0] != "token" && e.args[0] != "message")
        return std::string("expected \"") + rule.usage + "\"";
    if (e.verb == "net" && e.args[0] != "on" && e.args[0] != "off") return "expected \"net on|off\"";
    if (e.verb == "ad" && !IsAdEvent(e.args)) return std::string("expected \"") + rule.usage + "\"";
    return std::nullopt;
}

std::string StripComment(const std::string& line) {
    auto hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

}  // namespace

std::vector<ScriptEvent> ParseScript(std::istream& in, std::optional<ScriptError>& error) {
    std::vector<ScriptEvent> events;
    std::string raw;
    int lineNumber = 0;
    double lastTime = 0.0;
    auto fail = [&](std::string message) {
        error = ScriptError{lineNumber, std::move(message)};
        return std::vector<ScriptEvent>{};
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        ScriptEvent e;
        e.line = lineNumber;
        std::string line = StripComment(raw);
        // The text of "type" runs to the end of the line, '#' included.
        bool hasText = false;
        if (auto eq = line.find(" = "); eq != std::string::npos) {
            hasText = true;
            e.text = raw.substr(eq + 3);
            line = line.substr(0, eq);
        }
        std::istringstream words(line);
        std::string timeWord;
        if (!(words >> timeWord)) continue;
        if (!ParseNumber(timeWord, e.time) || e.time < 0) return fail("\"" + timeWord + "\" is not a time in seconds");
        if (e.time < lastTime) return fail("events must be in time order");
        lastTime = e.time;
        if (!(words >> e.verb)) return fail("missing event after the time");
        for (std::string w; words >> w;) e.args.push_back(w);
        const VerbRule* rule = FindVerb(e.verb);
        if (!rule) return fail("unknown event \"" + e.verb + "\"");
        if (auto problem = CheckArgs(e, *rule)) return fail(*problem);
        if (e.verb == "type" && !hasText) return fail("expected \"type TARGET = TEXT\"");
        if (e.verb != "type" && hasText) return fail("\" = \" only goes with \"type\"");
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace headless
