#pragma once
// Finding a button the way a player finds it on screen: by what pressing it does.

#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// The first button in the live (active) objects whose click binding calls `method` of component
// type `type`, or nullptr.
[[nodiscard]] engine::GameObject* ButtonCalling(engine::Engine& engine, const std::string& type,
                                                const std::string& method);

}  // namespace app
