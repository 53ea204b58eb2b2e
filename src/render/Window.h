#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;

namespace fh::render {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool vsync = true;
    std::string title = "farmhaul";
};

// Why a window could not be had: nothing to show it on, a refused window, or no
// OpenGL 3.3 core context.
enum class WindowFailure { None, NoDisplay, NoWindow, NoOpenGl };

// The SDL window and its OpenGL 3.3 core context (libepoxy resolves the calls).
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with `error` and `failure` set when there is no window to be had.
    bool Open(const WindowOptions& options, std::string& error, WindowFailure& failure);
    void Close();
    bool open() const { return window_ != nullptr; }

    // The size of the picture in pixels (more than the window's size on a dense screen).
    void DrawableSize(int& width, int& height) const;
    // Desktop fullscreen and back.
    void ToggleFullscreen();
    bool fullscreen() const;
    void Swap();
    // Whether swapping waits for the display (a virtual display often cannot).
    bool vsynced() const;
    uint32_t id() const;
    SDL_Window* sdl() const { return window_; }
    // The driver's name and OpenGL version, for the log line at start.
    std::string Describe() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
};

}  // namespace fh::render
