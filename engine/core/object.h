#pragma once
// Base of everything a scene holds. Objects live in shared_ptrs owned by their scene (game
// objects) or their game object (components); everything else refers to them through Ref<T>.

#include <memory>
#include <string>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    [[nodiscard]] const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // Set by Destroy; the object is freed at the end of the frame.
    [[nodiscard]] bool destroyPending() const { return destroyPending_; }

protected:
    friend class Engine;
    std::string name_;
    bool destroyPending_ = false;
};

}  // namespace engine
