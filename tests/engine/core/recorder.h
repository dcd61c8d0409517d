#pragma once
// Test support for the core: a component that writes each callback it gets to a shared log,
// and a template built in code (inside a creation batch, the way a content load builds one).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/engine.h"

namespace engine::testing {

using CallLog = std::vector<std::string>;

// Appends "<label>.<Callback>" for every callback, and "<label>.freed" when it is freed.
class Recorder : public Component {
public:
    using Hook = std::function<void(Recorder&)>;

    Recorder(CallLog& log, std::string label) : log_(log), label_(std::move(label)) {}
    ~Recorder() override { Write("freed"); }

    void Awake() override { Run("Awake", onAwake); }
    void Start() override { Run("Start", onStart); }
    void FixedUpdate() override { Run("FixedUpdate", onFixedUpdate); }
    void Update() override { Run("Update", onUpdate); }
    void LateUpdate() override { Run("LateUpdate", onLateUpdate); }

    void Write(const std::string& what) { log_.push_back(label_ + "." + what); }
    [[nodiscard]] const std::string& label() const { return label_; }

    // Run after the callback is logged; each may add, destroy or deactivate things.
    Hook onAwake, onStart, onFixedUpdate, onUpdate, onLateUpdate;

private:
    void Run(const char* callback, const Hook& hook) {
        Write(callback);
        if (hook) hook(*this);
    }

    CallLog& log_;
    std::string label_;
};

inline Recorder& AddRecorder(GameObject& object, CallLog& log, std::string label) {
    return *static_cast<Recorder*>(object.AddComponent(std::make_shared<Recorder>(log, std::move(label))));
}

// A template whose objects are built by a function, in one creation batch.
class CodePrefab : public Prefab {
public:
    using Build = std::function<GameObject&(Engine&, Transform* parent)>;
    explicit CodePrefab(Build build) : build_(std::move(build)) {}

    Ref<GameObject> Instantiate(Engine& engine, Vector3 position, Quaternion rotation,
                                Transform* parent) const override {
        engine.BeginCreationBatch();
        GameObject& root = build_(engine, parent);
        root.transform().SetPositionAndRotation(position, rotation);
        engine.EndCreationBatch();
        return RefTo(&root);
    }

private:
    Build build_;
};

// Labels in the log that start with `label.`, without the label.
inline std::vector<std::string> CallsOf(const CallLog& log, const std::string& label) {
    std::vector<std::string> calls;
    for (const auto& line : log)
        if (line.rfind(label + ".", 0) == 0) calls.push_back(line.substr(label.size() + 1));
    return calls;
}

}  // namespace engine::testing
