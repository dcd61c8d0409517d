#pragma once
// Hands links to the desktop's browser through a helper program (xdg-open), never through a shell.

#include <sys/types.h>
#include <string>
#include <vector>

namespace desktop {

class SystemUrlOpener {
public:
    explicit SystemUrlOpener(std::string program = "xdg-open");
    // Reaps the helpers that have finished and waits a short while for the rest; one still running
    // after that (a browser it turned into, say) is left to run on.
    ~SystemUrlOpener();
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    // Starts the program with the url as its only argument and returns without waiting for it.
    // Links that are not http, https or market links are refused with a warning.
    void Open(const std::string& url);

private:
    void ReapFinished();

    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace desktop
