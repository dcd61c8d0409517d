#pragma once
// Prints "Opened link: URL" for every link the game has asked to open since the last call,
// refused ones too, so that a script's output shows where the privacy and store buttons lead.

#include <cstddef>

namespace engine {
class Application;
}

namespace headless {

class OpenedLinks {
public:
    explicit OpenedLinks(const engine::Application& application) : application_(application) {}

    void PrintNew();

private:
    const engine::Application& application_;
    std::size_t printed_ = 0;
};

}  // namespace headless
