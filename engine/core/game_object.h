#pragma once
// A named node of a scene: a transform, a tag, a layer, an active flag and owned components.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject : public Object {
public:
    // Game objects are made by Engine::CreateGameObject, Instantiate and scene loads.
    explicit GameObject(Engine& engine) : engine_(engine), transform_(*this) {}

    [[nodiscard]] Engine& engine() const { return engine_; }
    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }

    std::string tag = "Untagged";
    int layer = 0;

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs the creation and queues the start steps of components that never had them;
    // deactivating ends the routines of every component below.
    void SetActive(bool active);
    [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }

    // Adds a component; on an active object its creation step runs at once.
    template <class T>
    T* AddComponent() {
        auto component = std::make_shared<T>();
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    Component* AddComponent(std::shared_ptr<Component> component);

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) found.push_back(t);
        return found;
    }
    // This object and its descendants, depth first.
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // The nearest of this object and its ancestors that has one.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->parentObject())
            if (auto* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    [[nodiscard]] GameObject* parentObject() const;

private:
    friend class Engine;
    friend class Transform;

    void Attach(std::shared_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const;

    Engine& engine_;
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object enters a scene
    bool persistent_ = false;         // survives scene loads (roots only)
};

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) found.push_back(t);
    for (const auto& child : transform_.children()) child->CollectInChildren<T>(found, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
