#pragma once
#include <atomic>
#include <cstdint>
#include <utility>

namespace fh {

// Counts engine instances; each new engine is a new "process" for game values.
struct EngineGeneration {
    static uint64_t Current() { return counter().load(std::memory_order_relaxed); }
    static void Advance() { counter().fetch_add(1, std::memory_order_relaxed); }

private:
    static std::atomic<uint64_t>& counter() {
        static std::atomic<uint64_t> value{1};
        return value;
    }
};

// A value that lives for the process (an Instance pointer, a running total) and
// reads as its initial value again once a new engine instance has been created,
// so tests and restarts never see the previous run's state. Main thread only.
template <class T>
class ProcessWide {
public:
    ProcessWide() = default;
    explicit ProcessWide(T initial) : initial_(initial), value_(std::move(initial)) {}

    T& get() {
        Refresh();
        return value_;
    }
    const T& get() const {
        const_cast<ProcessWide*>(this)->Refresh();
        return value_;
    }
    ProcessWide& operator=(T v) {
        Refresh();
        value_ = std::move(v);
        return *this;
    }
    operator const T&() const { return get(); }
    T* operator->() { return &get(); }

private:
    void Refresh() {
        uint64_t now = EngineGeneration::Current();
        if (generation_ == now) return;
        generation_ = now;
        value_ = initial_;
    }

    T initial_{};
    T value_{};
    uint64_t generation_ = 0;
};

}  // namespace fh
