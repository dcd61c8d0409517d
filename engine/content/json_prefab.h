#pragma once
// Templates and scenes read from JSON, checked once when loaded and built any number of times.
//
// A template file (content/Coin.json, content/Levels/Level3.json) is one object; a scene file
// (content/Scenes/NAME.json) is {"objects": [ ...root objects ]}. An object:
//
//   {"name": "Menu",                     the only key that must be there
//    "tag": "Untagged", "layer": 0,      layer 0..31
//    "active": true,
//    "position": [x, y, z],              local; a template's root is placed by Instantiate
//    "rotation": [x, y, z],              local Euler angles in degrees
//    "scale": [x, y, z],
//    "components": [{"type": "Button", "interactable": true, "onClick": [...]}, ...],
//    "children": [ ...objects ]}
//
// A component names its registered type and gives values for any of the fields that the type
// (or a base of it) describes; "enabled": false disables a component whose type has no such
// field of its own. Field values are as field_codec.h lists them. References go by path inside
// the same file: in a template from the root ("" or "." is the root itself, "Canvas/Menu" its
// child Canvas's child Menu), in a scene from the roots ("Canvas/Menu" is the root Canvas's child
// Menu). Assets and other templates go by resource path ("Materials/Road", "Coin").
//
// Loading checks everything that can be known before building: every key, component type, field
// and value, every reference and every asset. Each problem is an error line naming the file and
// the value's JSON pointer ("content/Levels/Level3.json: /children/2/components/0/speed:
// expected a number"); a file with any problem does not load.

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/resources.h"

namespace engine {

struct FieldInfo;
class LoadContext;
struct TypeInfo;

class JsonPrefab final : public Prefab {
public:
    enum class Kind { Template, Scene };

    // The checked form of one component and one object; `index` is the place in its JSON array.
    struct ComponentPlan {
        std::size_t index = 0;
        const TypeInfo* type = nullptr;
        std::optional<bool> enabled;
        std::vector<std::pair<const FieldInfo*, nlohmann::json>> fields;  // in the order of their keys
    };
    struct ObjectPlan {
        std::size_t index = 0;
        std::string path;  // as references name it
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
        std::vector<ComponentPlan> components;
        std::vector<ObjectPlan> children;
    };

    // The shipped files hold at most a few hundred objects; a file far beyond that is broken or
    // hostile, and building it would take seconds and gigabytes.
    static constexpr std::size_t kMaxObjects = 10000;
    static constexpr std::size_t kMaxComponents = 40000;
    static constexpr int kLayerCount = 32;
    // An object's own keys; "name" comes first.
    static constexpr std::array<std::string_view, 9> kObjectKeys = {
        "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};

    JsonPrefab(std::string path, Kind kind);

    // Checks the file's document (`file` as error lines name it) and returns the number of
    // problems it reported. Only a document with none builds.
    [[nodiscard]] int Check(Resources& resources, std::string file, nlohmann::json document);
    // The same for a plan already read whole, with no problem in it (quick_prefab.h): only its
    // fields are left to check. Paths are set here.
    [[nodiscard]] int Check(Resources& resources, std::string file, std::vector<ObjectPlan> roots);
    // The roots as checked (a template has one).
    [[nodiscard]] const std::vector<ObjectPlan>& roots() const { return roots_; }

    Ref<GameObject> Instantiate(Engine& engine, Vector3 position, Quaternion rotation,
                                Transform* parent) const override;
    // Builds a scene's roots where the file puts them.
    void BuildScene(Engine& engine) const;

private:
    // Adds the nodes of the plan with scratch components and reads every field into them.
    int CheckFields(LoadContext& ctx);

    Kind kind_;
    std::string file_;
    bool checked_ = false;
    std::vector<ObjectPlan> roots_;
    std::size_t objectCount_ = 0;
};

}  // namespace engine
