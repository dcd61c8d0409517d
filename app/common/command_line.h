#pragma once
// The command-line parser every program uses (CLI11 underneath), worded the same everywhere:
// --help prints the usage; a bad command line gives one line, `unknown option "--x"`,
// `--x needs a value` or `--x: "VALUE" is not WHAT`, and exit code 2.

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

inline constexpr int kBadCommandLine = 2;

enum class Parsed { Run, Help, Bad };

// `FLAG: "VALUE" is not WHAT`.
[[nodiscard]] std::string NotA(std::string_view flag, std::string_view value, std::string_view what);

// The whole text as a number, or nullopt (no sign or space before it, nothing after it).
template <class T>
[[nodiscard]] std::optional<T> ReadNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

class CommandLine {
public:
    CommandLine(std::string program, std::string about);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    CLI::Option& Text(const std::string& flag, std::string& out, const std::string& valueName, const std::string& help);
    CLI::Option& Path(const std::string& flag, std::filesystem::path& out, const std::string& valueName,
                      const std::string& help);
    CLI::Option& Flag(const std::string& flag, bool& out, const std::string& help);

    // A value that `take` reads whole and keeps; one it refuses (false) is not `what`.
    CLI::Option& Value(const std::string& flag, std::function<bool(std::string_view)> take, std::string what,
                       const std::string& valueName, const std::string& help);
    // A value that `read` turns into `out`; one it cannot is not `what`.
    template <class T>
    CLI::Option& Value(const std::string& flag, T& out, std::function<std::optional<T>(std::string_view)> read,
                       std::string what, const std::string& valueName, const std::string& help) {
        auto take = [&out, read = std::move(read)](std::string_view text) {
            std::optional<T> value = read(text);
            if (value) out = std::move(*value);
            return value.has_value();
        };
        return Value(flag, std::move(take), std::move(what), valueName, help);
    }
    // A number that `fits`.
    template <class T, class Fits>
    CLI::Option& Number(const std::string& flag, T& out, Fits fits, std::string what, const std::string& valueName,
                        const std::string& help) {
        return Value<T>(
            flag, out,
            [fits](std::string_view text) {
                std::optional<T> value = ReadNumber<T>(text);
                return value && fits(*value) ? value : std::nullopt;
            },
            std::move(what), valueName, help);
    }
    template <class T>
    CLI::Option& Number(const std::string& flag, T& out, std::string what, const std::string& valueName,
                        const std::string& help) {
        return Number(
            flag, out, [](const T&) { return true; }, std::move(what), valueName, help);
    }
    // One of the named values; any other is not "a, b or c".
    template <class T>
    CLI::Option& Choice(const std::string& flag, T& out, std::vector<std::pair<std::string, T>> choices,
                        const std::string& help) {
        const std::string names = ChoiceNames(choices);
        auto read = [choices](std::string_view text) -> std::optional<T> {
            for (const auto& [name, value] : choices)
                if (name == text) return value;
            return std::nullopt;
        };
        return Value<T>(flag, out, std::move(read), names, ChoiceList(choices), help);
    }

    // Reads `args` (the program name left out) into the bound values.
    [[nodiscard]] Parsed Parse(const std::vector<std::string>& args, std::string& error);
    [[nodiscard]] std::string Help() const;
    // For what the helpers above do not cover: positional arguments, options read in their order.
    [[nodiscard]] CLI::App& app() { return app_; }

private:
    template <class T>
    static std::string ChoiceNames(const std::vector<std::pair<std::string, T>>& choices) {
        std::string names;
        for (std::size_t i = 0; i < choices.size(); ++i)
            names += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i].first;
        return names;
    }
    template <class T>
    static std::string ChoiceList(const std::vector<std::pair<std::string, T>>& choices) {
        std::string list;
        for (const auto& choice : choices) list += (list.empty() ? "" : "|") + choice.first;
        return list;
    }
    [[nodiscard]] std::string OneLine(const CLI::ParseError& error) const;

    CLI::App app_;
};

// A program's command line: its name, what it does, `declare` adding its options, and `check`
// (if any) reading what spans several options once the line is parsed (false with the error).
template <class Options>
struct ProgramOptions {
    const char* name;
    const char* about;
    void (*declare)(CommandLine&, Options&);
    bool (*check)(CommandLine&, Options&, std::string& error) = nullptr;

    // --help gives the defaults with `help` set.
    [[nodiscard]] std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) const {
        Options options;
        CommandLine line(name, about);
        declare(line, options);
        switch (line.Parse(args, error)) {
            case Parsed::Bad: return std::nullopt;
            case Parsed::Help: {
                Options help;
                help.help = true;
                return help;
            }
            case Parsed::Run: break;
        }
        if (check && !check(line, options, error)) return std::nullopt;
        return options;
    }
    [[nodiscard]] std::string Help() const {
        Options options;
        CommandLine line(name, about);
        declare(line, options);
        return line.Help();
    }
};

[[nodiscard]] std::vector<std::string> Arguments(int argc, char** argv);
// For a program's main: the help on standard output, exit code 0.
int PrintHelp(const std::string& help);
// For a program's main: `PROGRAM: ERROR` on standard error (a bad command line or input), exit code 2.
int Refuse(std::string_view program, std::string_view error);

}  // namespace app
