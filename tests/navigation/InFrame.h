#pragma once
#include <functional>
#include <utility>

#include "platform/core/Behaviour.h"

namespace fh::test {

// Runs an action inside the next frame's per-frame step, as a button or another
// component would.
struct InFrame final : Behaviour {
    std::function<void()> action;
    void Update() override {
        if (!action) return;
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

}  // namespace fh::test
