// One frame (Engine::Tick), in this order:
//   1. pending start steps (repeated until nothing is pending, so objects made in a start step
//      start before their first update)
//   2. fixed steps of 0.02 s, accumulated, each followed by the physics step and its contacts
//   3. work posted from other threads, then pointer events
//   4. Update
//   5. delayed calls that are due
//   6. routine resumptions
//   7. the frame hooks of the layers above (tweens, the SDK stand-ins' updates)
//   8. LateUpdate
//   9. end of frame: deferred destroys, the preference commit, then a requested scene load
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/content/preferences.h"
#include "engine/content/resources.h"
#include "engine/content/type_registry.h"
#include "engine/core/gizmos.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"

namespace engine {
// Members are built in the order engine.h declares them, whatever the order here. config_ has to
// stay first there, since the preference file, the seed and the content directory are read from
// it.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      preferences_(std::make_unique<Preferences>(config_.prefsFile)),
      random_(config_.seed),
      resources_(std::make_unique<Resources>(*this, config_.contentDir)),
      physics_(std::make_unique<Physics>(*this)),
      eventSystem_(std::make_unique<EventSystem>(*this)),
      gizmos_(std::make_unique<Gizmos>()),
      audio_(std::make_unique<SilentAudioBackend>(time_)) {
    application_.platform = config_.platform;
}

Engine::~Engine() {
    // The services' worker threads post to the main-thread queue, so they go first, after the
    // frame hooks that call into them.
    frameHooks_.clear();
    services_.clear();
    // A slot does not free its coroutine by itself. The frames go while the components they may
    // refer to still exist.
    for (auto& slot : routines_) slot.handle.destroy();
    routines_.clear();
    // These lists hold bare pointers to components owned through roots_, so they are emptied
    // before the objects are freed.
    live_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    startQueue_.clear();
    roots_.clear();
}

template <class F>
void Engine::ForEachLive(F&& f) {
    // The scope makes LoadSceneNow wait for the end of the frame, so a callback cannot free
    // components under the loop.
    InCallbacks scope(*this);
    // Components created during the loop are appended and not yet started, so they are skipped.
    for (std::size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        // Components lie apart on the heap; fetching ahead keeps the walk from waiting on memory.
        if (i + 16 < live_.size()) __builtin_prefetch(live_[i + 16]);
        if (c->started_ && c->isActiveAndEnabled()) f(*c);
    }
}

// Calls f on the started, active components in the list. The base class's empty step sets a bit in
// lackedSteps_, so a type without the step costs one call and then leaves the list. An override
// must therefore not call the base version, or its component loses the step.
template <class F>
void Engine::ForEachStepping(std::vector<Component*>& steppers, uint8_t lacks, F&& f) {
    InCallbacks scope(*this);
    bool anyLacking = false;
    // Walked by index because a step may create components, and appending them can move the
    // vector's storage.
    for (std::size_t i = 0; i < steppers.size(); ++i) {
        Component* c = steppers[i];
        if (i + 16 < steppers.size()) __builtin_prefetch(steppers[i + 16]);
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        f(*c);
        anyLacking = anyLacking || (c->lackedSteps_ & lacks);
    }
    // Erasing waits until the walk is over, so that no index shifts under it.
    if (anyLacking) std::erase_if(steppers, [lacks](Component* c) { return c->lackedSteps_ & lacks; });
}

void Engine::Tick(float dt) {
    InCallbacks scope(*this);
    ++time_.frameCount;
    time_.elapsed += dt;
    // Derived afresh from the double total, so float rounding does not build up from frame to
    // frame.
    time_.time = static_cast<float>(time_.elapsed);
    time_.deltaTime = dt;

    RunStartPhase();
    sceneAwaitsStart_ = false;
    RunFixedSteps(dt);
    // The fixed steps leave their own step length in deltaTime; Update and what follows need the
    // frame's.
    time_.deltaTime = dt;
    DrainMainThreadQueue();
    eventSystem_->ProcessPointerEvents();
    ForEachStepping(updaters_, Component::kLacksUpdate, [](Component& c) { c.Update(); });
    RunInvokes();
    RunRoutines();
    for (auto& hook : frameHooks_) hook();
    ForEachStepping(lateUpdaters_, Component::kLacksLateUpdate, [](Component& c) { c.LateUpdate(); });
    EndOfFrame();
}

void Engine::RunStartPhase() {
    // A disabled component on an active object starts in the first frame it is enabled in.
    std::vector<Component*> disabled;
    while (!startQueue_.empty()) {
        // Taken out whole, because a start step may awaken components, which append to
        // startQueue_. The outer loop then picks those up.
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (Component* c : queue) {
            if (c->destroyPending()) continue;
            if (!c->gameObject().activeInHierarchy()) {
                // Queued again when its object becomes active.
                c->startQueued_ = false;
                continue;
            }
            if (!c->enabled) {
                // Kept aside rather than put back at once, or the outer loop would never end.
                // startQueued_ stays true, so AwakenTree does not queue the component twice.
                disabled.push_back(c);
                continue;
            }
            c->startQueued_ = false;
            // Set before the call, so that switching the object off and on inside Start does not
            // queue a second start.
            c->started_ = true;
            c->Start();
        }
    }
    startQueue_ = std::move(disabled);
}

// Time left over is carried to the next frame. With dt 0.05 the total goes 0.05, 0.03, 0.01: two
// steps run and 0.01 stays. A following frame of 0.02 brings it to 0.03, enough for one step.
void Engine::RunFixedSteps(float dt) {
    fixedAccumulator_ += dt;
    while (IsDue(fixedAccumulator_, Time::kFixedDeltaTime)) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        time_.deltaTime = Time::kFixedDeltaTime;
        ForEachStepping(fixedUpdaters_, Component::kLacksFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        physics_->Step(Time::kFixedDeltaTime);
    }
}

void Engine::RunInvokes() {
    if (invokes_.empty()) return;
    std::vector<PendingInvoke> due;
    auto dueNow = [this](const PendingInvoke& p) { return IsDue(time_.elapsed, p.due); };
    for (auto& p : invokes_)
        if (dueNow(p)) due.push_back(p);
    if (due.empty()) return;
    // Due calls leave invokes_ before any of them runs, so a called method can schedule or cancel
    // others without disturbing the loop.
    std::erase_if(invokes_, dueNow);
    // std::sort is not stable, so equal times fall back on the counter. Calls 0, 1 and 2 due at
    // 2.0, 1.5 and 2.0 run as 1, 0, 2.
    std::sort(due.begin(), due.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& p : due) {
        Component* owner = p.owner.get();
        // An earlier call in this batch may have destroyed the owner. Being disabled or inactive
        // does not hold a delayed call back.
        if (!owner || owner->destroyPending()) continue;
        const TypeInfo* type = owner->typeInfo();
        const MethodInfo* method = type ? type->FindMethod(p.method) : nullptr;
        if (!method) {
            Log::Error("Invoke: no method \"" + p.method + "\" on " + (type ? type->name : "component"));
            continue;
        }
        method->call(*owner, 0);
    }
}

void Engine::RunRoutines() {
    // Routines started while this runs are appended; they wait at least until the next frame.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto& slot = routines_[i];
        if (slot.cancelled) continue;
        auto& promise = slot.handle.promise();
        // Both the frame and the time condition must be met before a routine goes on.
        if (time_.frameCount < promise.resumeFrame) continue;
        if (!IsDue(time_.elapsed, promise.resumeTime)) continue;
        // Copied out because resuming may start another routine and move the vector, which would
        // leave slot dangling. The line after the resume indexes again for the same reason.
        Routine::Handle h = slot.handle;
        h.resume();
        if (h.done()) routines_[i].cancelled = true;
    }
    // Stopping a routine only marks its slot. A routine may stop itself while it runs, and a
    // coroutine frame must not be destroyed unless it is suspended.
    std::erase_if(routines_, [](RoutineSlot& slot) {
        if (!slot.cancelled) return false;
        slot.handle.destroy();
        return true;
    });
}

void Engine::StartRoutine(Component& owner, Routine routine) {
    // From here the engine owns the coroutine frame and has to destroy it on every path, including
    // the refusal below.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner.gameObject().name() +
                   "' is inactive!");
        h.destroy();
        return;
    }
    // Set before the first resume, since the routine's awaiters read the clock through it.
    h.promise().scheduler = this;
    // Listed before it runs, so that a StopAllCoroutines in its first stretch finds it.
    routines_.push_back(RoutineSlot{&owner, h});
    std::size_t index = routines_.size() - 1;
    InCallbacks scope(*this);
    h.resume();
    // The routine may have started others, so find its slot again.
    if (h.done()) {
        for (std::size_t i = index; i < routines_.size(); ++i)
            if (routines_[i].handle == h) routines_[i].cancelled = true;
    }
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& slot : routines_)
        if (slot.owner == &owner) slot.cancelled = true;
}

void Engine::ScheduleInvoke(Component& owner, std::string method, float delay) {
    // Asked for at elapsed time 3.0 with a delay of 0.5, the call falls due at 3.5. The Ref lets
    // RunInvokes notice that the owner is gone.
    invokes_.push_back(PendingInvoke{RefTo(&owner), std::move(method), time_.elapsed + delay, invokeCounter_++});
}

void Engine::CancelInvokes(const Component& owner) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner.get() == &owner; });
}

void Engine::SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
    // audio_ is never left null, as audio() dereferences it unchecked.
    audio_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>(time_);
}

void Engine::AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

// --- objects ---

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this);
    object->set_name(std::move(name));
    GameObject& ref = *object;
    // Ownership moves to roots_ and leaves the local pointer empty, which is why the reference is
    // taken first.
    AdoptRoot(std::move(object));
    ref.UpdateActiveInHierarchy(true);
    if (parent) ref.transform().SetParent(parent, false);
    return ref;
}

Ref<GameObject> Engine::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return prefab.Instantiate(*this, position, rotation, parent);
}

void Engine::AdoptRoot(std::shared_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

// Hands the root's ownership to the caller, or returns nullptr if the object is not a root. If the
// caller drops the result, the object may be freed.
std::shared_ptr<GameObject> Engine::ReleaseRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Engine::BeginCreationBatch() { ++creationBatchDepth_; }

void Engine::EndCreationBatch() {
    if (--creationBatchDepth_ > 0) return;
    // Moved out first, because a creation step may open a batch of its own and fill creationBatch_
    // again.
    auto batch = std::move(creationBatch_);
    creationBatch_.clear();
    // The awoken_ test also covers a component listed twice, by its attachment and by an
    // activation. Those on inactive objects are passed over and awaken when AwakenTree reaches
    // them.
    for (Component* c : batch)
        if (!c->awoken_ && !c->destroyPending() && c->gameObject().activeInHierarchy()) Awaken(*c);
}

void Engine::OnComponentAttached(Component& component) {
    if (component.gameObject().destroyPending()) {
        // Goes with its object at the end of the frame.
        component.destroyPending_ = true;
        return;
    }
    if (creationBatchDepth_ > 0) {
        creationBatch_.push_back(&component);
        return;
    }
    // On an inactive object nothing happens yet; OnActivated awakens the component later.
    if (component.gameObject().activeInHierarchy()) Awaken(component);
}

// Runs once per component, and also for a disabled one, whose Start alone waits. The flags and
// lists are set before Awake, so an activation from inside it does not awaken the component again.
void Engine::Awaken(Component& component) {
    InCallbacks scope(*this);
    component.awoken_ = true;
    live_.push_back(&component);
    // Which steps the type has is not known yet, so it joins all three lists and ForEachStepping
    // weeds it out.
    for (auto* steppers : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) steppers->push_back(&component);
    component.startQueued_ = true;
    startQueue_.push_back(&component);
    component.Awake();
}

void Engine::AwakenTree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    // Copies: a creation step may add components or children.
    auto components = object.components_;
    for (auto& c : components) {
        if (c->destroyPending()) continue;
        // The second case is a component that awoke but whose object was inactive in the start
        // phase, which dropped it from the queue.
        if (!c->awoken_) {
            if (creationBatchDepth_ > 0)
                creationBatch_.push_back(c.get());
            else
                Awaken(*c);
        } else if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c.get());
        }
    }
    auto children = object.transform().children();
    for (auto& child : children) AwakenTree(*child);
}

void Engine::OnActivated(GameObject& object) { AwakenTree(object); }

// Stops the routines of the whole subtree for good; activating it again does not resume them.
// Delayed calls stay scheduled.
void Engine::OnDeactivated(GameObject& object) {
    for (auto& c : object.components_) StopRoutines(*c);
    for (auto& child : object.transform().children()) OnDeactivated(*child);
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyPending()) return;
    MarkDestroyed(object);
    anyDestroyed_ = true;
}

void Engine::Destroy(Component& component) {
    if (component.destroyPending()) return;
    component.destroyPending_ = true;
    StopRoutines(component);
    anyDestroyed_ = true;
    HierarchyChanged();
}

// Marks the whole subtree at once, so its components get no more frame callbacks, though the
// memory stays until FlushDestroyed.
void Engine::MarkDestroyed(GameObject& object) {
    HierarchyChanged();
    object.destroyPending_ = true;
    for (auto& c : object.components_) {
        c->destroyPending_ = true;
        StopRoutines(*c);
    }
    for (auto& child : object.transform().children()) MarkDestroyed(*child);
}

// Frees what was marked. Lists of bare pointers are cleaned first, while the components can still
// be asked for their mark. invokes_ can wait, because it holds Refs that RunInvokes checks.
void Engine::FlushDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    std::erase_if(live_, [](Component* c) { return c->destroyPending(); });
    for (auto* steppers : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
        std::erase_if(*steppers, [](Component* c) { return c->destroyPending(); });
    std::erase_if(startQueue_, [](Component* c) { return c->destroyPending(); });
    std::erase_if(creationBatch_, [](Component* c) { return c->destroyPending(); });
    std::erase_if(routines_, [](RoutineSlot& slot) {
        if (!slot.owner->destroyPending()) return false;
        slot.handle.destroy();
        return true;
    });
    // Drop the owning pointers; keep the dying objects alive until the lists are clean.
    std::vector<std::shared_ptr<Object>> dying;
    // Does not descend into a destroyed object: its children and components go with the pointer
    // that owns it. Survivors are searched for single destroyed components and children.
    std::function<void(GameObject&)> sweep = [&](GameObject& go) {
        auto& comps = go.components_;
        for (auto it = comps.begin(); it != comps.end();) {
            if ((*it)->destroyPending()) {
                dying.push_back(std::move(*it));
                it = comps.erase(it);
            } else {
                ++it;
            }
        }
        auto& kids = go.transform_.children_;
        for (auto it = kids.begin(); it != kids.end();) {
            if ((*it)->destroyPending()) {
                dying.push_back(std::move(*it));
                it = kids.erase(it);
            } else {
                sweep(**it);
                ++it;
            }
        }
    };
    for (auto it = roots_.begin(); it != roots_.end();) {
        if ((*it)->destroyPending()) {
            dying.push_back(std::move(*it));
            it = roots_.erase(it);
        } else {
            sweep(**it);
            ++it;
        }
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    // The mark goes on the root because UnloadSceneObjects looks at roots only; everything under
    // that root survives with it.
    root.gameObject().persistent_ = true;
}

GameObject* Engine::Find(std::string_view name) const {
    std::function<GameObject*(GameObject&)> search = [&](GameObject& go) -> GameObject* {
        // An inactive object hides its whole subtree from the search.
        if (!go.activeInHierarchy() || go.destroyPending()) return nullptr;
        if (go.name() == name) return &go;
        for (auto& child : go.transform().children())
            if (GameObject* found = search(*child)) return found;
        return nullptr;
    };
    for (auto& root : roots_)
        if (GameObject* found = search(*root)) return found;
    return nullptr;
}

// "Canvas/Menu/LevelText" splits into the root name "Canvas" and the rest "Menu/LevelText".
// Without a slash the whole path is the root's name. If several roots share the name, the next is
// tried when the rest is not found.
GameObject* Engine::FindByPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->destroyPending() || root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// --- scenes ---

void Engine::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void Engine::ReloadScene() { pendingScene_ = activeScene_; }

bool Engine::LoadSceneNow(const std::string& name) {
    if (callbackDepth_ > 0) {
        // Unloading now would free the component that asked, while it runs.
        Log::Warning("LoadSceneNow(\"" + name + "\") called from a component: it loads at the end of the frame");
        LoadScene(name);
        return false;
    }
    return SwitchScene(name);
}

bool Engine::SwitchScene(const std::string& name) {
    UnloadSceneObjects();
    // Set before building, so that code run during the build already sees the new scene's name.
    activeScene_ = name;
    sceneAwaitsStart_ = true;
    return resources_->BuildScene(name);
}

void Engine::UnloadSceneObjects() {
    for (auto& root : roots_)
        if (!root->persistent_) MarkDestroyed(*root);
    anyDestroyed_ = true;
    // Done before the flush, while the owners can still be asked. Calls of persistent objects stay
    // scheduled across the scene change.
    std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.owner || p.owner->destroyPending(); });
    FlushDestroyed();
}

// --- notifications ---

void Engine::NotifyFocus(bool hasFocus) {
    ForEachLive([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::NotifyPause(bool paused) {
    ForEachLive([&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Quit() {
    if (quit_) return;
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
    preferences_->Commit();
    quit_ = true;
}

void Engine::DrawGizmos() {
    gizmos_->Clear();
    ForEachLive([this](Component& c) { c.OnDrawGizmos(*gizmos_); });
}

void Engine::PostToMainThread(std::function<void()> work) {
    std::lock_guard lock(mainThreadMutex_);
    mainThreadQueue_.push_back(std::move(work));
}

void Engine::DrainMainThreadQueue() {
    {
        std::lock_guard lock(mainThreadMutex_);
        if (mainThreadQueue_.empty()) return;
        // Only the swap is under the lock, so work that posts more work does not deadlock; what it
        // posts runs in the next frame.
        mainThreadWork_.swap(mainThreadQueue_);
    }
    for (auto& w : mainThreadWork_) w();
    // Must be empty before the next swap, or finished work would return to the queue and run
    // again.
    mainThreadWork_.clear();
}

void Engine::EndOfFrame() {
    FlushDestroyed();
    preferences_->Commit();
    if (pendingScene_) {
        // The request is taken out before the switch, so that one made while the new scene is
        // built is kept for the next frame's end. SwitchScene is called directly because
        // LoadSceneNow would defer again inside Tick.
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        SwitchScene(name);
    }
}

}  // namespace engine
