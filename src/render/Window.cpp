/*
 * Opens an SDL window with an OpenGL 3.3 core context and takes both down again. Open works
 * through the video subsystem, the window, the context and the swap interval in that order, and a
 * failure after the first step runs Close, which releases whatever exists by then. The queries,
 * Swap and the fullscreen toggle test window_ or context_ first, so they can be called while
 * nothing is open.
 */
#include "render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

namespace fh::render {

namespace {

// SDL falls back to drawing nowhere when there is no display; a game window there
// is no window at all, unless someone asked for that driver by name.
bool DrawsNowhere() {
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not asked for.
    bool chosen = asked && *asked;
    return !chosen && (driver == "offscreen" || driver == "dummy");
}

// SDL reads these attributes when it creates the window and the context, so they have to be set
// before SDL_CreateWindow. The colour and depth sizes are minimums; macOS gives a 3.x core context
// only with the forward-compatible flag.
void AskForCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string& error, WindowFailure& failure) {
    failure = WindowFailure::None;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        failure = WindowFailure::NoDisplay;
        return false;
    }
    // Noted before the next check, so that Close gives the subsystem back on each later failure.
    videoStarted_ = true;
    if (DrawsNowhere()) {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        failure = WindowFailure::NoDisplay;
        Close();
        return false;
    }
    AskForCoreContext();
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("the window cannot be created (") + SDL_GetError() + ")";
        failure = WindowFailure::NoWindow;
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    // Creating the context also makes it current, which the epoxy queries depend on. epoxy packs
    // the version as major * 10 + minor, so 33 is 3.3, and a driver at 31 is refused and reported
    // as "3.1".
    if (!context_ || !epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        error = std::string("no OpenGL 3.3 core context (") +
                (context_ ? "the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                                std::to_string(epoxy_gl_version() % 10)
                          : std::string(SDL_GetError())) +
                ")";
        failure = WindowFailure::NoOpenGl;
        Close();
        return false;
    }
    // Adaptive vsync where the driver has it, plain vsync otherwise; a driver with
    // neither (a virtual display) runs unsynchronised.
    if (options.vsync) {
        // An interval of -1 asks for adaptive vsync, and SDL returns nonzero where that is not
        // supported.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return true;
}

// Goes in reverse order of creation: the context needs its window, and the window needs the video
// subsystem. Each handle is reset once released, so a second call, such as the destructor's after
// a failed Open, does nothing.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

void Window::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::fullscreen() const {
    // The desktop flag contains the plain fullscreen bit, so the whole mask is compared; a nonzero
    // test would also accept exclusive fullscreen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// Adaptive vsync reports -1, so the test is for nonzero and not for above zero.
bool Window::vsynced() const { return window_ && SDL_GL_GetSwapInterval() != 0; }

uint32_t Window::id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

std::string Window::Describe() const {
    if (!context_) return "no window";
    const char* driver = SDL_GetCurrentVideoDriver();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(driver ? driver : "?") + ", " + (renderer ? renderer : "?") + ", OpenGL " +
           (version ? version : "?");
}

}  // namespace fh::render
