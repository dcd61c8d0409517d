#pragma once
// The attribution account's app secret: a secret id and four secret numbers that sign the
// platform's requests. It is a secret: nothing here prints it, and no log line may carry it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::attribution {

struct AppSecret {
    int64_t secretId = 0;
    int64_t info1 = 0;
    int64_t info2 = 0;
    int64_t info3 = 0;
    int64_t info4 = 0;

    // "ID,N1,N2,N3,N4": five whole numbers separated by commas (blanks around them allowed), the
    // id at least 1, each of up to ten decimal digits. Anything else gives nullopt.
    [[nodiscard]] static std::optional<AppSecret> Parse(std::string_view text) noexcept;

    friend bool operator==(const AppSecret&, const AppSecret&) = default;
};

}  // namespace platform::attribution
