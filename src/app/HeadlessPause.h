#pragma once
#include <optional>

namespace fh {
class Engine;
}

namespace fh::app {

// Stands in for the window's focus in a headless run: the app goes to the background at
// one simulated second and comes back a while later, through the app-state notifier as
// the window's own events do (so a recorded run keeps them).
class HeadlessPause {
public:
    HeadlessPause(std::optional<double> at, double duration) : at_(at), duration_(duration) {}

    // After each frame, with the simulated seconds run so far.
    void Tick(Engine& engine, double seconds);

private:
    std::optional<double> at_;
    double duration_ = 0;
    bool away_ = false;
    bool back_ = false;
};

}  // namespace fh::app
