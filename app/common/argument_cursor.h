#pragma once
// Walks a command line flag by flag for the front-ends' option parsers, writing a one-line error
// that names the flag and its bad value.

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class ArgumentCursor {
public:
    ArgumentCursor(const std::vector<std::string>& args, std::string& error) : args_(args), error_(error) {}

    // Moves to the next flag; false past the last one.
    bool Next() {
        if (next_ >= args_.size()) return false;
        flag_ = next_++;
        return true;
    }
    [[nodiscard]] const std::string& flag() const { return args_[flag_]; }

    // The flag's value (the next argument), or nullptr after writing the error.
    const std::string* Value() {
        if (next_ >= args_.size()) {
            error_ = flag() + " needs a value";
            return nullptr;
        }
        return &args_[next_++];
    }
    // The flag's value read whole as a number that `fits`; `what` names what it must be for the error.
    template <class T, class Fits>
    bool Number(T& out, const char* what, Fits fits) {
        const std::string* value = Value();
        if (!value) return false;
        const char* end = value->data() + value->size();
        auto [ptr, ec] = std::from_chars(value->data(), end, out);
        return (ec == std::errc() && ptr == end && fits(out)) || Bad(*value, what);
    }
    template <class T>
    bool Number(T& out, const char* what) {
        return Number(out, what, [](const T&) { return true; });
    }
    // Writes the error for a value of the current flag; always false.
    bool Bad(std::string_view value, const char* what) {
        error_ = flag() + ": \"" + std::string(value) + "\" is not " + what;
        return false;
    }
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

private:
    const std::vector<std::string>& args_;
    std::string& error_;
    std::size_t flag_ = 0;
    std::size_t next_ = 0;
};

}  // namespace app
