#pragma once
// The engine: owns the scenes' objects, the clock, the preference store, the seeded random
// generator and the subsystems, and runs one frame per Tick (the order is written in engine.cpp).

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/engine_config.h"
#include "engine/core/fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class Engine final : private RoutineScheduler {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame of dt seconds.
    void Tick(float dt);

    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] Preferences& preferences() { return *preferences_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Application& application() { return application_; }
    [[nodiscard]] Resources& resources() { return *resources_; }
    [[nodiscard]] Physics& physics() { return *physics_; }
    // Changes whenever an object gets a new parent or a component is added or destroyed, so that
    // what is looked up through the hierarchy can be kept until then.
    [[nodiscard]] uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    [[nodiscard]] EventSystem& eventSystem() { return *eventSystem_; }
    [[nodiscard]] Gizmos& gizmos() { return *gizmos_; }
    [[nodiscard]] AudioBackend& audio() { return *audio_; }
    // Installs a front-end's backend (before any sound plays); nullptr puts the silent one back.
    void SetAudioBackend(std::unique_ptr<AudioBackend> backend);
    [[nodiscard]] const EngineConfig& config() const { return config_; }
    [[nodiscard]] const Settings& settings() const { return config_.settings; }
    [[nodiscard]] Settings& settings() { return config_.settings; }

    // Objects.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds a copy of the template; the creation steps of its components run before it returns.
    Ref<GameObject> Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr);
    // Frees the object (with its children and components) at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // Finds an active object by name in the loaded scenes, depth first from the roots.
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    // Finds an object by its path from a scene root ("Canvas/Menu/LevelText"), active or not.
    [[nodiscard]] GameObject* FindByPath(std::string_view path) const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : roots_) {
            if (root->destroyPending()) continue;
            for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                if (includeInactive || t->enabled) found.push_back(t);
        }
        return found;
    }
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const {
        auto all = FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
    [[nodiscard]] const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    // Scenes: the load happens at the end of the frame; the last request wins.
    void LoadScene(std::string name);
    void ReloadScene();
    [[nodiscard]] const std::string& activeSceneName() const { return activeScene_; }
    // True from a scene's load until the next frame has run its start steps: what a front-end
    // would draw now is the scene as its file left it, before its components set it up.
    [[nodiscard]] bool sceneAwaitsStart() const { return sceneAwaitsStart_; }
    // Loads a scene at once (start-up, tests). Returns false, after logging why, if it cannot.
    // Called from a component (inside a frame, a creation step or a notification) it cannot: it
    // warns and loads the scene at the end of the frame, as LoadScene does.
    bool LoadSceneNow(const std::string& name);

    // Application notifications, delivered to every live component.
    void NotifyFocus(bool hasFocus);
    void NotifyPause(bool paused);
    // Delivers the quit notification, commits the preference store and marks the engine quit.
    void Quit();
    [[nodiscard]] bool quitRequested() const { return quit_; }

    // Editor-only drawing: asks every live component for its gizmos, kept in gizmos() until the
    // next call. A front-end calls it when it shows them.
    void DrawGizmos();

    // Work handed over by other threads; runs on the main thread at the next frame.
    void PostToMainThread(std::function<void()> work);

    // A per-frame update of the layers above (tweens, the SDK stand-ins), run after the routines
    // and before LateUpdate.
    void AddFrameHook(std::function<void()> hook);

    // One T per engine for the layers above (the SDK stand-ins), made by `make` on first use and
    // ended with the engine, after its frame hooks and before its main-thread queue.
    template <class T, class Make>
    T& Service(Make&& make) {
        std::shared_ptr<void>& slot = services_[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<T>(make());
        return *static_cast<T*>(slot.get());
    }

    // Creation batches: components added inside one get their creation steps together at the
    // end, after every field has been set, in the order they were added (hierarchy order for a
    // loader that builds depth first). Batches nest; the outermost end runs them.
    void BeginCreationBatch();
    void EndCreationBatch();

private:
    // The object model's side of the engine: only these reach the hooks below.
    friend class Component;
    friend class GameObject;
    friend class Transform;

    void OnComponentAttached(Component& component);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void ScheduleInvoke(Component& owner, std::string method, float delay);
    void CancelInvokes(const Component& owner);
    void AdoptRoot(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> ReleaseRoot(GameObject& object);
    void HierarchyChanged() { ++hierarchyVersion_; }
    [[nodiscard]] uint64_t NextPlaceVersion() { return ++placeVersions_; }

    // The clock the routines' awaiters read.
    [[nodiscard]] int64_t CurrentFrame() const override { return time_.frameCount; }
    [[nodiscard]] double CurrentTime() const override { return time_.elapsed; }

    struct RoutineSlot {
        Component* owner;
        Routine::Handle handle;
        bool cancelled = false;
    };
    struct PendingInvoke {
        Ref<Component> owner;
        std::string method;
        double due;
        uint64_t order;
    };

    void RunStartPhase();
    void RunFixedSteps(float dt);
    void RunInvokes();
    void RunRoutines();
    void EndOfFrame();
    void Awaken(Component& component);
    void AwakenTree(GameObject& object);
    void MarkDestroyed(GameObject& object);
    void FlushDestroyed();
    void UnloadSceneObjects();
    bool SwitchScene(const std::string& name);
    void DrainMainThreadQueue();
    template <class F>
    void ForEachLive(F&& f);
    // One frame step over the live components that may have it.
    template <class F>
    void ForEachStepping(std::vector<Component*>& steppers, uint8_t lacks, F&& f);

    EngineConfig config_;
    Time time_;
    std::unique_ptr<Preferences> preferences_;
    Random random_;
    Application application_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<Gizmos> gizmos_;
    std::unique_ptr<AudioBackend> audio_;

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<Component*> live_;  // awoken components, in creation order
    // Per frame step, the live components not yet found to lack it, in creation order.
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> startQueue_;  // awoken, start step pending
    std::vector<RoutineSlot> routines_;
    std::vector<PendingInvoke> invokes_;
    uint64_t invokeCounter_ = 0;
    std::vector<std::function<void()>> frameHooks_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    bool anyDestroyed_ = false;
    uint64_t hierarchyVersion_ = 1;
    uint64_t placeVersions_ = 0;  // the last handed to a transform
    int creationBatchDepth_ = 0;
    std::vector<Component*> creationBatch_;

    // Above zero while component code runs (a frame, a creation step, a notification).
    int callbackDepth_ = 0;
    struct InCallbacks {
        explicit InCallbacks(Engine& engine) : engine(engine) { ++engine.callbackDepth_; }
        ~InCallbacks() { --engine.callbackDepth_; }
        InCallbacks(const InCallbacks&) = delete;
        InCallbacks& operator=(const InCallbacks&) = delete;
        Engine& engine;
    };

    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    bool sceneAwaitsStart_ = false;
    bool quit_ = false;
    double fixedAccumulator_ = 0.0;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;
    std::vector<std::function<void()>> mainThreadWork_;  // the queue being run, swapped with it
};

}  // namespace engine
