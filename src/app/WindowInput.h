#pragma once

union SDL_Event;

namespace fh {
class Engine;
class InputSystem;
}  // namespace fh

namespace fh::app {

// What the window loop asks of real input: every event first (true when the game
// used it), then the start of each frame. The full SDL input (keys, mouse, touch,
// pads, remappable bindings) takes this place; KeyboardMouseFeed below stands in
// until it does.
class InputFeed {
public:
    virtual ~InputFeed() = default;
    virtual bool Handle(const SDL_Event& event) = 0;
    virtual void BeginFrame() = 0;
};

// The keyboard's keys and the mouse's pointer and buttons, fed to the engine's
// input as they come (pointer in drawable pixels, origin bottom left).
class KeyboardMouseFeed final : public InputFeed {
public:
    explicit KeyboardMouseFeed(Engine& engine);
    bool Handle(const SDL_Event& event) override;
    void BeginFrame() override {}

private:
    InputSystem* input_ = nullptr;
};

}  // namespace fh::app
