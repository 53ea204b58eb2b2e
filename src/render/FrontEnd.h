#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/ads/AdTypes.h"
#include "render/FrameStats.h"
#include "render/Picture.h"
#include "render/SceneWalk.h"
#include "render/Window.h"
#include "render/text/FontLibrary.h"
#include "render/ui/UiGeometry.h"

union SDL_Event;

namespace fh {
class Camera;
class Canvas;
class Engine;
}  // namespace fh

namespace fh::render {

namespace gl {
class MeshCache;
class AdPictureTextures;
class RenderTargets;
class SceneRenderer;
class UiRenderer;
}  // namespace gl

struct FrontEndOptions {
    WindowOptions window;
    bool shadows = true;
    std::filesystem::path font = FontLibrary::DefaultRegular();
    std::filesystem::path boldFont = FontLibrary::DefaultBold();
};

// The game's picture in a window: every enabled camera in depth order into the
// window or its render texture, then the canvases, the ad network's ads and the
// frame-time overlay (F3) over them. It keeps the screen size, the window
// cameras' pixel size and the ad screen in step with the window's drawable size.
class FrontEnd {
public:
    FrontEnd();
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // The window, OpenGL 3.3 and the fonts; false with a message (and which part
    // failed) when the game cannot be shown.
    bool Open(const FrontEndOptions& options, std::string& error, WindowFailure& failure);
    void Close();
    bool open() const { return window_.open(); }

    // The window's own events: closing, resizing, F3 (overlay) and F11 (fullscreen)
    // always; Escape quits when the game's input did not take it. True when acted on.
    bool HandleEvent(const SDL_Event& event, bool usedByInput);
    bool quitRequested() const { return quit_; }

    // Screen::SetSize, the window cameras' pixel size and the ads' screen, from the
    // drawable size (Draw does it too; a loop calls it before a frame is stepped).
    void SyncSize(Engine& engine);
    // The loaded scenes as they stand.
    void Draw(Engine& engine);
    // The frame Draw just made, before Present shows it.
    bool ReadFrame(Picture& out);
    void Present();

    const FrameStats& stats() const { return stats_; }
    // CPU time of the last Draw (the submission, not the GPU's work).
    double drawMilliseconds() const { return drawMs_; }
    // The sun's shadow, on or off.
    void set_shadows(bool on);
    bool shadows() const;
    bool overlayShown() const { return overlay_; }
    void set_overlayShown(bool on) { overlay_ = on; }
    Window& window() { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    size_t meshesOnGpu() const;
    size_t fontAtlases() const { return fonts_.atlasCount(); }

private:
    void DrawCameras();
    void DrawInterface(Engine& engine);
    void AddAds(Engine& engine);
    void AddOverlay();
    void NoteOnce(const std::string& message);
    const Camera* ShadowFocus() const;

    Window window_;
    FontLibrary fonts_;
    std::unique_ptr<gl::MeshCache> meshes_;
    std::unique_ptr<gl::RenderTargets> targets_;
    std::unique_ptr<gl::AdPictureTextures> adPictures_;
    std::unique_ptr<gl::SceneRenderer> scene_;
    std::unique_ptr<gl::UiRenderer> uiRenderer_;
    SceneWalk walk_;
    UiGeometry ui_;
    UiGeometry::TextureLookup textureLookup_;
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;
    std::vector<UiElement> elements_;
    std::vector<ShownAd> ads_;
    std::set<std::string> noted_;
    FrameStats stats_;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    bool quit_ = false;
    bool overlay_ = false;
    double drawMs_ = 0;

    // The overlay's figures, smoothed and written out a few times a second.
    std::chrono::steady_clock::time_point lastPresent_{};
    double frameMs_ = 0;
    double overlayAt_ = 0;
    double clock_ = 0;
    std::string overlayText_;
};

}  // namespace fh::render
