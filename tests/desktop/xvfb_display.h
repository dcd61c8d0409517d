#pragma once
// A private X server for tests that open windows: Xvfb on a display number it picks itself
// (-displayfd), so parallel test runs and people's own servers never collide.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace desktop_test {

class XvfbDisplay {
public:
    // Starts Xvfb with one screen of `screen` ("WxHxDEPTH") and waits until it takes clients.
    // Throws std::runtime_error saying what went wrong (Xvfb missing, exited, silent).
    explicit XvfbDisplay(const std::string& screen = "1280x1024x24");
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // The DISPLAY value, e.g. ":3".
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    void Stop() noexcept;
    [[nodiscard]] std::string ReadDisplayNumber(int fd);
    [[nodiscard]] std::string ServerLog() const;

    pid_t pid_ = -1;
    std::filesystem::path log_;
    std::string name_;
};

}  // namespace desktop_test
