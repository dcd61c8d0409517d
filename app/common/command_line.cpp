/*
 * Wraps CLI11 so that options write straight into the caller's variables and a bad command line
 * comes back as a message. Declarations come first and keep references to those variables, which
 * must therefore outlive the parse. Parse then fills them and turns the library's exceptions into
 * a Parsed result; a value refused in Value takes the same path, thrown there and caught in Parse.
 */
#include "app/common/command_line.h"

#include <cstdio>

namespace app {

std::string NotA(std::string_view flag, std::string_view value, std::string_view what) {
    return std::string(flag) + ": \"" + std::string(value) + "\" is not " + std::string(what);
}

CommandLine::CommandLine(std::string program, std::string about) : app_(std::move(about), std::move(program)) {
    // A repeated option counts the way it was last given.
    app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.set_help_flag("-h,--help", "print this help and exit");
    // Unknown arguments are left over for Parse to name in the programs' own words.
    app_.allow_extras();
}

CLI::Option& CommandLine::Text(const std::string& flag, std::string& out, const std::string& valueName,
                               const std::string& help) {
    return *app_.add_option(flag, out, help)->type_name(valueName);
}

CLI::Option& CommandLine::Path(const std::string& flag, std::filesystem::path& out, const std::string& valueName,
                               const std::string& help) {
    return *app_.add_option(flag, out, help)->type_name(valueName);
}

CLI::Option& CommandLine::Value(const std::string& flag, std::function<bool(std::string_view)> take, std::string what,
                                const std::string& valueName, const std::string& help) {
    // The callback runs during Parse, long after this call has returned, so it owns copies of the
    // flag, the reader and the wording.
    auto store = [flag, take = std::move(take), what = std::move(what)](const std::string& text) {
        if (!take(text)) throw CLI::ValidationError(NotA(flag, text, what));
    };
    return *app_.add_option_function<std::string>(flag, std::move(store), help)->type_name(valueName);
}

CLI::Option& CommandLine::Flag(const std::string& flag, bool& out, const std::string& help) {
    return *app_.add_flag(flag, out, help);
}

Parsed CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    // CLI11 takes a vector of arguments from its back, so they go in reversed: "--seed 7" is
    // passed as {"7", "--seed"}.
    std::vector<std::string> lastFirst(args.rbegin(), args.rend());
    try {
        app_.parse(lastFirst);
    } catch (const CLI::CallForHelp&) {
        return Parsed::Help;
    } catch (const CLI::ParseError& e) {
        // --help anywhere wins over a bad value elsewhere.
        if (app_.get_help_ptr()->count() > 0) return Parsed::Help;
        error = OneLine(e);
        return Parsed::Bad;
    }
    const std::vector<std::string> extras = app_.remaining();
    // The bound variables may already hold new values here, so a caller that gets Bad must not use
    // them.
    if (!extras.empty()) {
        error = "unknown option \"" + extras.front() + "\"";
        return Parsed::Bad;
    }
    return Parsed::Run;
}

std::string CommandLine::OneLine(const CLI::ParseError& error) const {
    const std::string text = error.what();
    // CLI11 words a flag that ends the line without its value "FLAG: 1 required TYPE missing".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && text.ends_with(" missing")) {
        // From "--seed: 1 required N missing" this takes "--seed"; if no such option is declared,
        // the library's own text is kept.
        const std::string flag = text.substr(0, text.find(':'));
        if (app_.get_option_no_throw(flag)) return flag + " needs a value";
    }
    return text;
}

std::string CommandLine::Help() const { return app_.help(); }

std::vector<std::string> Arguments(int argc, char** argv) {
    // With argc 0, argv + 1 would lie past argv + argc, hence the test before building the range.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

int PrintHelp(const std::string& help) {
    std::fputs(help.c_str(), stdout);
    return 0;
}

int Refuse(std::string_view program, std::string_view error) {
    // A string_view need not end in a null character, so the precision limits what is printed.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
                 static_cast<int>(error.size()), error.data());
    return kBadCommandLine;
}

}  // namespace app
