#pragma once
#include <coroutine>
#include <functional>
#include <memory>

namespace fh {

// A timed sequence: a C++20 coroutine owned by a Behaviour and resumed by the engine.
//
//   Sequence Blink() {
//       co_await Wait(0.5f);        // scaled seconds
//       co_await WaitRealtime(1);   // real seconds, runs at time scale 0 too
//       co_await NextFrame();
//       co_await EndOfFrame();
//       co_await Until([&] { return done; });  // see Until for what it may capture
//       co_await OtherSequence();   // runs it to its end
//   }
//   StartCoroutine(Blink());
class Sequence {
public:
    enum class WaitKind { None, Scaled, Realtime, NextFrame, EndOfFrame, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;        // due time for Scaled / Realtime
        long long frame = 0;     // frame the wait was set in (a wait never ends in that frame)
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;  // awaited sequence
        std::coroutine_handle<promise_type> parent;
        bool finished = false;

        Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            // A finished child hands control straight back to the sequence awaiting it.
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a sequence runs it as a child to its end.
    bool await_ready() const noexcept { return !handle_; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    Sequence::WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits that many seconds of scaled time; a wait of 0 resumes next frame.
detail::WaitAwaiter Wait(double seconds);
detail::WaitAwaiter WaitRealtime(double seconds);
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();
// Waits until `predicate` holds, checked once a frame. Capture only pointers,
// references and plain values: GCC 12 destroys a temporary of an awaited
// expression twice, so a condition holding a Ref, string or container by value
// corrupts it.
detail::WaitAwaiter Until(std::function<bool()> predicate);

}  // namespace fh
