#pragma once
// Component types that content tests load: one with a field of every supported kind, a target
// for references and bindings (and a kind derived from it), and one that logs its creation and
// start steps with what its fields held at that moment; and the fixtures the tests share.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/binding.h"
#include "engine/content/enum_names.h"
#include "engine/content/resources.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::testing {

enum class Mood { Calm, Wild };

class ContentTarget : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    void HitBy(int n) { hits += n; }
    static void Describe(TypeBuilder<ContentTarget>& type);
};

class ContentDerived : public ContentTarget {
public:
    int bonus = 0;
    static void Describe(TypeBuilder<ContentDerived>& type);
};

class ContentProbe : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string label;
    Vector2 size{0.0f};
    Vector3 offset{0.0f};
    Vector4 plane{0.0f};
    Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint;
    Color hexTint;
    Mood mood = Mood::Calm;
    Ref<GameObject> buddy;
    Ref<Transform> anchor;
    Ref<ContentTarget> target;
    Ref<ContentProbe> self;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<const Prefab> spawn;
    std::vector<int32_t> counts;
    std::vector<Ref<GameObject>> path;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<Mood> moods;
    std::vector<Binding> onHit;
    static void Describe(TypeBuilder<ContentProbe>& type);
};

// Logs "Awake <label> sees <partner's label>" and "Start <label>" into `log`.
class ContentLifecycle : public Component {
public:
    static inline std::vector<std::string> log;
    std::string label;
    Ref<ContentLifecycle> partner;
    void Awake() override;
    void Start() override;
    static void Describe(TypeBuilder<ContentLifecycle>& type);
};

// Registered, but content cannot make one.
class ContentAbstract : public Component {
public:
    virtual void Act() = 0;
    static void Describe(TypeBuilder<ContentAbstract>&) {}
};

[[nodiscard]] std::filesystem::path FixtureContentDir();
// A template whose root has `depth` generations of one child each below it.
[[nodiscard]] std::string NestedChildren(int depth);
// An engine configuration that reads content from `contentDir`.
[[nodiscard]] EngineConfig ContentConfig(const std::filesystem::path& contentDir);

}  // namespace engine::testing

template <>
struct engine::EnumNames<engine::testing::Mood> {
    static constexpr std::pair<engine::testing::Mood, std::string_view> values[] = {
        {engine::testing::Mood::Calm, "Calm"}, {engine::testing::Mood::Wild, "Wild"}};
};
