#pragma once
// Names a script may use for an object: a path from its scene root ("Canvas/Menu/LevelText"),
// where a step may pick the n-th of several children of one name, counting from 0 ("Coins/Coin[3]"),
// "@Type.method" (the active button whose binding calls that method of that component type) or
// "@Type.field" (the object that field of the live instance of Type refers to).

#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace headless {

// The object the target names now, or nullptr with the reason in `why`.
[[nodiscard]] engine::GameObject* ResolveTarget(engine::Engine& engine, const std::string& target, std::string& why);

}  // namespace headless
