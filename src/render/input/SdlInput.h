#pragma once
#include <SDL.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "render/input/ControlActions.h"
#include "render/input/ControlBindings.h"
#include "render/input/GamePads.h"

namespace fh {

class ControlsScreen;
class Engine;
class InputSystem;

// The window's input fed to the engine's InputSystem: keys, the mouse (pixels of
// the drawable, origin bottom left), the wheel as the map zoom's axis, fingers,
// and game pads mapped through the player's bindings. F1 opens the controls
// screen; while it is open the game gets none of the keys and pads, only what the
// screen needs (the pointer, fingers and the menu buttons).
//
// Per frame: every SDL event to Handle, then BeginFrame, then Engine::Step.
class SdlInput {
public:
    // Pad and key holds of the map zoom turn it by this many wheel notches a second.
    static constexpr float kZoomNotchesPerSecond = 8.0f;

    // Loads the bindings from `dataDir` (controls.json) and builds the controls screen.
    SdlInput(Engine& engine, std::filesystem::path dataDir);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // True when the event was input this class used (or deliberately dropped, such
    // as a key repeat); window events are only looked at and return false.
    bool Handle(const SDL_Event& event);
    // Once per frame before Engine::Step: the pads' axes and the keys' axes for what
    // the game is doing now.
    void BeginFrame();

    ControlBindings& bindings() { return *bindings_; }
    ControlsScreen* controlsScreen() const;
    void ToggleControlsScreen();
    size_t padCount() const { return pads_.count(); }

    // Which contexts apply now; by default what the game is doing (ActivePlayContexts).
    void set_contextSource(std::function<ContextSet()> source) { contextSource_ = std::move(source); }
    // The window's size in window coordinates, for when SDL has no window to ask
    // (size-change events keep it too). Until known, window coordinates are pixels.
    void set_windowSize(int width, int height);

private:
    struct AxisSlot {
        std::string name;
        float written = 0;  // what this class last set; the pads only write changes,
                            // so an on-screen stick's value stands while they rest
    };

    bool OnKey(const SDL_KeyboardEvent& e);
    void OnScreenKey(KeyCode key, bool down);
    bool OnMouseButton(const SDL_MouseButtonEvent& e);
    bool OnMouseMotion(const SDL_MouseMotionEvent& e);
    bool OnWheel(const SDL_MouseWheelEvent& e);
    bool OnFinger(const SDL_TouchFingerEvent& e);
    void OnWindow(const SDL_WindowEvent& e);
    void OnPad(const GamePads::Result& r);

    Vector2 ToPixels(float x, float y, Uint32 windowId) const;
    int FingerSlot(SDL_TouchID touch, SDL_FingerID finger) const;
    int NewFingerSlot(SDL_TouchID touch, SDL_FingerID finger);

    void SyncScreen();
    bool ScreenOpen() const;
    bool ScreenWaiting() const;
    void ReleaseGameInput();
    void BlockHeld();
    bool Active(size_t action) const;
    bool SourcesHeld(size_t action) const;
    float PadStrength(size_t action) const;
    bool KeyHeld(size_t action) const;
    bool BoundToCancel(KeyCode key) const;
    void UpdateButtons();
    void PressAction(size_t action, bool down);
    void ApplyKeyAxes();
    void WritePadAxes();
    void WriteZoom();

    Engine& engine_;
    InputSystem& input_;
    std::shared_ptr<ControlBindings> bindings_;
    GamePads pads_;
    Ref<ControlsScreen> screen_;
    std::function<ContextSet()> contextSource_;
    ContextSet contexts_ = 0;
    ContextSet appliedContexts_ = 0;
    uint64_t appliedRevision_ = ~uint64_t{0};
    bool screenWasOpen_ = false;
    bool screenWasWaiting_ = false;

    std::array<bool, static_cast<size_t>(KeyCode::Count)> keysHeld_{};
    std::vector<bool> pressed_;   // Button and Pointer actions as last fed
    std::vector<bool> blocked_;   // held across an open, close or rebind: ignored until let go
    std::vector<float> padPeak_;  // Axis actions: the strongest pad value since the last frame
    std::vector<AxisSlot> axes_;
    AxisSlot zoom_;
    float wheel_ = 0;  // notches not yet handed to a frame

    Vector2 pointer_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        bool inUse = false;
        bool ending = false;  // lifted or cancelled: its id rests a few frames, then is free
        int rest = 0;
    };
    std::vector<Finger> fingers_;
};

}  // namespace fh
