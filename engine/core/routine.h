#pragma once
// Frame-stepped routines as C++20 coroutines. A routine runs at once up to its first wait when
// started; then the engine resumes it once per frame, after the updates and the delayed calls,
// when its wait is over:
//   co_await NextFrame{};          resumes in the next frame
//   co_await WaitForSeconds{0.4f}; resumes in the first frame at or after 0.4 s of game time
// It ends when it returns, with its component, when its object is deactivated, or by
// StopAllCoroutines().

#include <cstdint>
#include <exception>
#include <utility>
#include "engine/core/coroutine.h"

namespace engine {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        int64_t resumeFrame = 0;  // resume at or after this frame...
        double resumeTime = 0.0;  // ...and at or after this game time

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Implemented by the engine: the clock the awaiters read.
class RoutineScheduler {
public:
    [[nodiscard]] virtual int64_t CurrentFrame() const = 0;
    [[nodiscard]] virtual double CurrentTime() const = 0;

protected:
    ~RoutineScheduler() = default;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.resumeFrame = p.scheduler->CurrentFrame() + 1;
        p.resumeTime = 0.0;
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.resumeFrame = p.scheduler->CurrentFrame() + 1;
        p.resumeTime = p.scheduler->CurrentTime() + seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
