#pragma once
// Content by resource path: templates ("Player/Player", "Levels/Level7") and scenes by name,
// read from JSON files under the content folder and cached.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// A template of objects, ready to be instantiated any number of times.
class Prefab {
public:
    virtual ~Prefab() = default;
    virtual Ref<GameObject> Instantiate(Engine& engine, Vector3 position, Quaternion rotation,
                                        Transform* parent) const = 0;
};

class Resources {
public:
    Resources(Engine& engine, std::filesystem::path contentDir);
    ~Resources();

    // The template at a resource path, or nullptr after an error line naming the file.
    [[nodiscard]] std::shared_ptr<const Prefab> LoadPrefab(std::string_view path);
    // Builds the scene's objects as roots of the engine; false after an error line.
    bool BuildScene(std::string_view name);

    [[nodiscard]] const std::filesystem::path& contentDir() const { return contentDir_; }

private:
    Engine& engine_;
    std::filesystem::path contentDir_;
};

}  // namespace engine
