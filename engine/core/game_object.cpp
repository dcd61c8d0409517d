/*
 * Keeps each object's effective active state in step with its own flag and its ancestors', and
 * wires new components to their owner. SetActive first pushes the state down the subtree, then
 * tells the engine, so its callbacks see settled flags. Attach likewise links and stores a
 * component before announcing it.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"

namespace engine {

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    GameObject* parent = parentObject();
    bool wasActive = activeInHierarchy_;
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    // Under an inactive parent the object's own flag flips but the effective state stays false, so
    // the engine hears nothing.
    if (wasActive == activeInHierarchy_) return;
    if (activeInHierarchy_)
        engine_.OnActivated(*this);
    else
        engine_.OnDeactivated(*this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& c : components_) c->objectActive_ = activeInHierarchy_;
    for (auto& child : transform_.children_) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

Component* GameObject::AddComponent(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->gameObject_ = this;
    component->transform_ = &transform_;
    component->objectActive_ = activeInHierarchy_;
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_.HierarchyChanged();
    engine_.OnComponentAttached(ref);
}

GameObject* GameObject::parentObject() const {
    return transform_.parent_ ? &transform_.parent_->gameObject() : nullptr;
}

}  // namespace engine
