#pragma once
// Ref<T>: the way one object holds another. It reads as missing (`!ref`) once its target has
// been destroyed, that is from the end of the frame in which Destroy was called.

#include <memory>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> target) : target_(std::move(target)), object_(target_.lock().get()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : target_(other.weak()), object_(other.get()) {}
    // Any live object: the shared_ptr owning it (or an alias into it).
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const std::shared_ptr<U>& target)
        : target_(target), object_(target.get()) {}

    // No lock taken: objects are freed on the main thread only, never while one is in use.
    [[nodiscard]] T* get() const { return target_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !target_.expired(); }
    [[nodiscard]] const std::weak_ptr<T>& weak() const { return target_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<T> target_;
    T* object_ = nullptr;  // good while target_ has not expired
};

// A Ref to an object from a raw pointer to it (it must be owned by a shared_ptr).
template <class T>
[[nodiscard]] Ref<T> RefTo(T* object) {
    if (!object) return {};
    return Ref<T>(std::weak_ptr<T>(std::static_pointer_cast<T>(object->shared_from_this())));
}

}  // namespace engine
