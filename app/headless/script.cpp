/*
 * Reads a timed script into a list of events, or reports the first fault with its line number.
 * ParseScript loads the whole input within a size limit, then takes each line through SplitWords,
 * the time check, FindVerb and CheckArgs. SplitWords and CheckArgs return a fault as text, and
 * nullopt when there is none. Events come out with times that never decrease and with argument
 * counts and fixed words checked, which the player relies on when it indexes them.
 */
#include "app/headless/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace headless {
namespace {

// The counts leave out the time, the verb and the text after "=".
struct VerbRule {
    const char* verb;
    std::size_t minArgs;
    std::size_t maxArgs;
    const char* usage;
};

// A verb added here also needs its own branch in ScriptPlayer::Apply, which takes a verb it does
// not know to have a target as its first argument.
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

// The whole word must be consumed, so "1.5s" fails though it starts with a number.
bool ParseNumber(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// from_chars accepts "inf" and "nan", hence the finite check.
bool ParseTime(const std::string& word, double& out) {
    return ParseNumber(word, out) && std::isfinite(out) && out >= 0;
}

// A screen coordinate: a finite number that a float holds (a point may lie off the screen).
std::optional<std::string> ParseCoordinate(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // Out of range is let past here because it has its own message: 1e50 is a number but no float
    // holds it, while "12px" stops short of the end.
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return "\"" + word + "\" is not a number";
    if (ec == std::errc::result_out_of_range) return "\"" + word + "\" is beyond the range of a screen coordinate";
    if (!std::isfinite(out)) return "\"" + word + "\" is not a finite number";
    return std::nullopt;
}

// Expects two or three arguments, which the verb's row in kVerbs ensures; a[2] is read only when
// there are three.
bool IsAdEvent(const std::vector<std::string>& a) {
    if (a.size() == 2)
        return (a[0] == "rewarded" && (a[1] == "finish" || a[1] == "skip")) ||
               (a[0] == "interstitial" && a[1] == "close");
    bool kind = a[0] == "interstitial" || a[0] == "rewarded" || a[0] == "banner";
    return kind && a[1] == "fill" && (a[2] == "on" || a[2] == "off");
}

// Also fills in e.point for press and drag. The row for press allows 0 to 2 arguments, so a lone
// coordinate is refused separately.
std::optional<std::string> CheckArgs(ScriptEvent& e, const VerbRule& rule) {
    if (e.args.size() < rule.minArgs || e.args.size() > rule.maxArgs || (e.verb == "press" && e.args.size() == 1))
        return std::string("expected \"") + rule.usage + "\"";
    if ((e.verb == "press" || e.verb == "drag") && e.args.size() == 2) {
        ScreenPoint point;
        if (auto problem = ParseCoordinate(e.args[0], point.x)) return problem;
        if (auto problem = ParseCoordinate(e.args[1], point.y)) return problem;
        e.point = point;
    }
    if (e.verb == "focus" && e.args[0] != "lost" && e.args[0] != "gained") return "expected \"focus lost|gained\"";
    if (e.verb == "push" && e.args[0] != "token" && e.args[0] != "message")
        return std::string("expected \"") + rule.usage + "\"";
    if (e.verb == "net" && e.args[0] != "on" && e.args[0] != "off") return "expected \"net on|off\"";
    if (e.verb == "ad" && !IsAdEvent(e.args)) return std::string("expected \"") + rule.usage + "\"";
    return std::nullopt;
}

struct Words {
    std::vector<std::string> words;
    std::optional<std::string> text;  // after a lone "=" and one blank
};

// Splits a line into words, up to a '#' outside quotes; a quoted word is taken whole.
std::optional<std::string> SplitWords(const std::string& line, Words& out) {
    std::size_t i = 0;
    // Past the end counts as blank, so a closing quote may be the last character of the line; so
    // does \r, for lines ending in CR LF.
    const auto blank = [&](std::size_t at) {
        return at >= line.size() || line[at] == ' ' || line[at] == '\t' || line[at] == '\r';
    };
    for (;;) {
        while (i < line.size() && blank(i)) ++i;
        if (i >= line.size() || line[i] == '#') return std::nullopt;
        // The rest of the line is taken raw, with any quotes and # in it: 0.5 type Name = Bob #1
        // gives three words and the text Bob #1. An = inside a word does not get here and stays
        // part of the word.
        if (line[i] == '=' && i + 1 < line.size() && line[i + 1] == ' ') {
            out.text = line.substr(i + 2);
            return std::nullopt;
        }
        std::string word;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // A backslash escapes only a quote or another backslash; before other characters
                // it stands for itself.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
                word += line[i];
            }
            if (i >= line.size()) return "a quoted word has no closing quote";
            // ++i steps over the closing quote. "a"b is refused, while a # may follow the quote
            // directly.
            if (!blank(++i) && line[i] != '#') return "a closing quote must end its word";
        } else {
            while (!blank(i) && line[i] != '#') word += line[i++];
        }
        out.words.push_back(std::move(word));
    }
}

}  // namespace

std::vector<ScriptEvent> ParseScript(std::istream& in, std::optional<ScriptError>& error) {
    std::vector<ScriptEvent> events;
    std::string raw;
    int lineNumber = 0;
    double lastTime = 0.0;
    // Hands back an empty list, so events read before the fault are dropped. Before the first line
    // is read lineNumber is 0, which marks a fault of the whole script.
    auto fail = [&](std::string message) {
        error = ScriptError{lineNumber, std::move(message)};
        return std::vector<ScriptEvent>{};
    };
    // Read whole within its limit first, so that no line can grow without end.
    std::string text;
    char buffer[65536];
    // A short last block makes read fail, so gcount has to be looked at too: 70000 bytes arrive as
    // 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxScriptBytes)
            return fail("the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
    }
    std::istringstream lines(text);
    while (std::getline(lines, raw)) {
        ++lineNumber;
        if (raw.size() > kMaxScriptLineBytes)
            return fail("longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
        ScriptEvent e;
        e.line = lineNumber;
        Words words;
        if (auto problem = SplitWords(raw, words)) return fail(*problem);
        if (words.words.empty()) {
            if (words.text) return fail("\" = \" only goes with \"type\"");
            continue;
        }
        const std::string& timeWord = words.words[0];
        if (!ParseTime(timeWord, e.time)) return fail("\"" + timeWord + "\" is not a time in seconds");
        // Equal times are allowed and keep their order in the file.
        if (e.time < lastTime) return fail("events must be in time order");
        lastTime = e.time;
        if (words.words.size() < 2) return fail("missing event after the time");
        e.verb = words.words[1];
        // begin() + 2 is valid only because fewer than two words were refused above.
        e.args.assign(words.words.begin() + 2, words.words.end());
        const bool hasText = words.text.has_value();
        if (hasText) e.text = *words.text;
        const VerbRule* rule = FindVerb(e.verb);
        if (!rule) return fail("unknown event \"" + e.verb + "\"");
        if (auto problem = CheckArgs(e, *rule)) return fail(*problem);
        // An empty text is not a missing one: "type Name = " with nothing after the blank passes
        // and gives an empty text.
        if (e.verb == "type" && !hasText) return fail("expected \"type TARGET = TEXT\"");
        if (e.verb != "type" && hasText) return fail("\" = \" only goes with \"type\"");
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace headless
