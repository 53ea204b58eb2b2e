/*
 * Owns the window and its GL renderers, and draws the engine's state into them frame by frame.
 * Draw matches the screen size, gathers the scene, renders the cameras and then lays the
 * interface, ads and figures overlay over them. Present swaps the finished picture in and times
 * the frame, so ReadFrame belongs between the two. Open must have succeeded first, and the GL
 * objects live only as long as the window's context. The camera, canvas, element and ad lists are
 * members refilled during drawing, so their storage is reused.
 */
#include "render/FrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/startup/AdServiceObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/ui/Canvas.h"
#include "render/gl/Gl.h"
#include "render/gl/MeshCache.h"
#include "render/gl/AdPictureTextures.h"
#include "render/gl/RenderTargets.h"
#include "render/gl/SceneRenderer.h"
#include "render/gl/UiRenderer.h"

namespace fh::render {

namespace {

// Housekeeping every so many frames: meshes that died, unused render textures and
// dropped font atlases are freed.
constexpr uint64_t kSweepEvery = 60;
// Handed to the render targets' sweep along with the frame number. At one sweep every 60 frames,
// it spans ten sweeps.
constexpr uint64_t kKeepTargetFrames = 600;
constexpr double kOverlayRefresh = 0.25;  // seconds between the overlay's figures
constexpr int kOverlayText = 15;          // pixels

// A camera without a target texture name draws into the window.
bool TargetsWindow(const Camera& c) { return c.targetTexture().empty(); }

}  // namespace

FrontEnd::FrontEnd() {
    // Names with the ad picture prefix go to the ad pictures, all others to the render targets; 0
    // means no texture. The lambda holds this, so the front end must stay at its address while the
    // lookup is in use.
    textureLookup_ = [this](std::string_view name) -> uint32_t {
        if (adPictures_ && name.starts_with(gl::AdPictureTextures::kPrefix)) return adPictures_->Texture(name);
        return targets_ ? targets_->Texture(name) : 0;
    };
    // As long as the buffer AddOverlay formats into, so refreshing the text needs no new memory.
    overlayText_.reserve(160);
}

FrontEnd::~FrontEnd() { Close(); }

bool FrontEnd::Open(const FrontEndOptions& options, std::string& error, WindowFailure& failure) {
    // The font first: a missing one is said plainly before any window flashes up.
    if (!fonts_.Load(options.font, options.boldFont, error)) {
        error += " (the fonts-dejavu-core package has it)";
        failure = WindowFailure::None;
        return false;
    }
    // Nothing else has been created yet, so a failure here can return without Close.
    if (!window_.Open(options.window, error, failure)) return false;
    meshes_ = std::make_unique<gl::MeshCache>();
    targets_ = std::make_unique<gl::RenderTargets>();
    adPictures_ = std::make_unique<gl::AdPictureTextures>();
    scene_ = std::make_unique<gl::SceneRenderer>();
    uiRenderer_ = std::make_unique<gl::UiRenderer>();
    // Both need the GL context the window has just made. If either fails, Close takes down the
    // window and whatever was built, and error keeps the reason.
    if (!scene_->Init(options.shadows, error) || !uiRenderer_->Init(error)) {
        failure = WindowFailure::NoOpenGl;
        Close();
        return false;
    }
    window_.DrawableSize(width_, height_);
    // Gives the first Present a starting point, so its frame time counts from the opening of the
    // window.
    lastPresent_ = std::chrono::steady_clock::now();
    quit_ = false;
    return true;
}

void FrontEnd::Close() {
    // Makes a second call harmless: the destructor calls Close again after an explicit one or a
    // failed Open.
    if (!window_.open()) return;
    // GL objects go while their context is still current.
    uiRenderer_.reset();
    scene_.reset();
    targets_.reset();
    adPictures_.reset();
    meshes_.reset();
    window_.Close();
}

void FrontEnd::set_shadows(bool on) {
    if (scene_) scene_->set_shadows(on);
}

bool FrontEnd::shadows() const { return scene_ && scene_->shadows(); }

size_t FrontEnd::meshesOnGpu() const { return meshes_ ? meshes_->size() : 0; }

// Returns true when the event was used here. Quitting just sets quit_; the window stays open until
// Close.
bool FrontEnd::HandleEvent(const SDL_Event& e, bool usedByInput) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
                return true;
            }
            // The size is read back from the drawable before every frame.
            return e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED;
        case SDL_KEYDOWN:
            // A held key sends repeats, which would flip the overlay or fullscreen back and forth.
            if (e.key.repeat) return false;
            if (e.key.keysym.sym == SDLK_F3) {
                overlay_ = !overlay_;
                return true;
            }
            if (e.key.keysym.sym == SDLK_F11) {
                window_.ToggleFullscreen();
                return true;
            }
            // Escape quits only when the game's input has not already used the press.
            if (e.key.keysym.sym == SDLK_ESCAPE && !usedByInput) {
                quit_ = true;
                return true;
            }
            return false;
        default:
            return false;
    }
}

void FrontEnd::SyncSize(Engine& engine) {
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    if (w < 1 || h < 1) return;  // minimised: keep the last size
    width_ = w;
    height_ = h;
    ScreenState& screen = engine.screen();
    // The engine and the ad network are told only when the size changes.
    if (screen.width != w || screen.height != h) {
        Screen::SetSize(w, h);
        if (auto* ads = engine.GetService<AdNetwork>()) ads->SetScreenSize(w, h);
    }
    // Cameras are checked every frame, since one created after the last resize may still have
    // another size. Those drawing into a texture keep their own.
    Camera::allCameras(cameras_);
    for (Camera* c : cameras_)
        if (TargetsWindow(*c) && (c->pixelWidth() != w || c->pixelHeight() != h)) c->SetPixelSize(w, h);
}

void FrontEnd::NoteOnce(const std::string& message) {
    // The insert succeeds only for a new text, so a fault that recurs every frame is logged once,
    // while a different message still gets through.
    if (noted_.insert(message).second) Debug::LogError("window: " + message);
}

const Camera* FrontEnd::ShadowFocus() const {
    // The player's view gets the shadows; without one, the nearest perspective window view.
    const Camera* main = Camera::main();
    if (main && TargetsWindow(*main) && !main->orthographic()) return main;
    const Camera* best = nullptr;
    // DrawCameras has sorted the list by now, so the last match is the camera drawn over the
    // others.
    for (const Camera* c : cameras_)
        if (TargetsWindow(*c) && !c->orthographic()) best = c;
    return best;
}

void FrontEnd::Draw(Engine& engine) {
    if (!window_.open()) return;
    auto start = std::chrono::steady_clock::now();
    ++frame_;
    fonts_.NextFrame();
    stats_.Reset();
    // The mesh cache counts its own uploads. The count is cleared here and copied into stats_ once
    // the cameras and interface are drawn.
    meshes_->uploads = 0;
    // The size comes first because the cameras, canvases and ads below are all laid out against
    // it.
    SyncSize(engine);
    walk_.Collect(engine);
    DrawCameras();
    DrawInterface(engine);
    stats_.uploads = meshes_->uploads;
    // Runs after the drawing, on frames 60, 120 and so on.
    if (frame_ % kSweepEvery == 0) {
        meshes_->Sweep();
        targets_->Sweep(frame_, kKeepTargetFrames);
        uiRenderer_->Forget(fonts_);
    }
    drawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Draws the cameras in order of depth, so a higher depth paints over a lower one. The interface
// follows later, so a texture rendered here already holds this frame's picture when a canvas shows
// it.
void FrontEnd::DrawCameras() {
    Camera::allCameras(cameras_);
    // By depth, equal depths as they were enabled; insertion needs no scratch memory.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t k = i; k > 0 && cameras_[k]->depth() < cameras_[k - 1]->depth(); --k)
            std::swap(cameras_[k], cameras_[k - 1]);
    // The scene is prepared and its shadows rendered once, then shared by all cameras.
    scene_->Prepare(walk_, *meshes_);
    scene_->RenderShadows(ShadowFocus(), stats_);
    bool windowDrawn = false;
    for (const Camera* c : cameras_) {
        if (TargetsWindow(*c)) {
            // Bound anew for each window camera, because the shadow pass or a texture camera may
            // have left another framebuffer bound.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            scene_->RenderCamera(*c, walk_, width_, height_, stats_);
            windowDrawn = true;
            continue;
        }
        std::string error;
        // A camera whose target cannot be bound is skipped for this frame and tried again on the
        // next; the others still draw.
        if (!targets_->Bind(c->targetTexture(), c->pixelWidth(), c->pixelHeight(), frame_, error)) {
            NoteOnce("camera \"" + c->name() + "\": " + error);
            continue;
        }
        scene_->RenderCamera(*c, walk_, c->pixelWidth(), c->pixelHeight(), stats_);
    }
    // The last camera may have drawn into a texture, so the window and its full viewport are
    // restored for the backdrop and the interface.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    if (!windowDrawn) {
        // No camera looks into the window (a menu of canvases only): a dark backdrop.
        glClearColor(0.06f, 0.07f, 0.09f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Collects the whole interface in ui_ and draws it in one go at the end. The order of adding is
// the order of layering: canvases, ads, the ad controls, then the overlay.
void FrontEnd::DrawInterface(Engine& engine) {
    ui_.Begin();
    Canvas::allCanvases(canvases_);
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    const Canvas* overAds = nullptr;  // the close control of a full-screen ad
    for (const Canvas* canvas : canvases_) {
        // Held back until the ads are added; otherwise a full-screen ad would cover its own close
        // control.
        if (canvas->gameObject()->name() == content::kAdControlsCanvas) {
            overAds = canvas;
            continue;
        }
        UiLayout::Collect(*canvas, elements_);
        ui_.AddCanvas(*canvas, elements_, w, h, fonts_, textureLookup_);
    }
    AddAds(engine);
    if (overAds) {
        UiLayout::Collect(*overAds, elements_);
        ui_.AddCanvas(*overAds, elements_, w, h, fonts_, textureLookup_);
    }
    if (overlay_) AddOverlay();
    if (!ui_.fontError().empty()) NoteOnce(ui_.fontError());
    uiRenderer_->Draw(ui_, width_, height_, stats_);
}

// The ad network's stand-in ads: banners where they were placed and a full-screen
// ad over everything, counting down its play length.
void FrontEnd::AddAds(Engine& engine) {
    auto* ads = engine.GetService<AdNetwork>();
    if (!ads) return;
    const float h = static_cast<float>(height_);
    const float scale = std::max(1.0f, h / 720.0f);
    const int text = static_cast<int>(std::lround(16 * scale));
    ads->OnScreen(ads_);
    const ShownAd* full = nullptr;
    for (const ShownAd& ad : ads_) {
        if (ad.fullScreen) {
            // Kept for after the loop so that it covers the banners too. The pointer leads into
            // ads_, which must not be refilled before the last use below.
            full = &ad;
            continue;
        }
        // Ad rectangles count rows from the top of the screen.
        Rect r{static_cast<float>(ad.rect.x), h - static_cast<float>(ad.rect.y + ad.rect.height),
               static_cast<float>(ad.rect.width), static_cast<float>(ad.rect.height)};
        ui_.AddShape(r, {0.96f, 0.93f, 0.82f, 1}, SpriteShape::Square, 0);
        ui_.AddText("Ad", r, TextAnchor::MiddleCenter, {0.2f, 0.2f, 0.2f, 1}, text, true, fonts_);
    }
    if (!full) return;
    Rect screen{0, 0, static_cast<float>(width_), h};
    ui_.AddShape(screen, {0.05f, 0.06f, 0.08f, 0.96f}, SpriteShape::Square, 0);
    char line[96];
    // Never below 0, even when the ad stays up past its length. Rounding up shows 4.2 seconds as
    // 5, and 0 appears only once the time has run out.
    double left = std::max(0.0, full->watchSeconds - full->shownFor);
    std::snprintf(line, sizeof line, "%.*s ad - %.0f s", static_cast<int>(AdFormatName(full->format).size()),
                  AdFormatName(full->format).data(), std::ceil(left));
    ui_.AddText(line, screen, TextAnchor::MiddleCenter, {1, 1, 1, 1}, static_cast<int>(std::lround(28 * scale)), true,
                fonts_);
}

void FrontEnd::AddOverlay() {
    auto now = std::chrono::steady_clock::now();
    clock_ = std::chrono::duration<double>(now.time_since_epoch()).count();
    // The empty test fills the text at once the first time. After that it changes at most every
    // quarter second, so the figures can be read.
    if (overlayText_.empty() || clock_ - overlayAt_ >= kOverlayRefresh) {
        overlayAt_ = clock_;
        char line[160];
        // The submit time is the previous frame's, because Draw sets it at its end. The draw calls
        // and triangles are this frame's so far, before the interface is drawn.
        std::snprintf(line, sizeof line, "frame %.1f ms (%.0f fps)  |  submit %.2f ms  |  %d draw calls  |  %lld triangles",
                      frameMs_, frameMs_ > 0 ? 1000.0 / frameMs_ : 0.0, drawMs_, stats_.drawCalls,
                      static_cast<long long>(stats_.triangles));
        overlayText_.assign(line);
    }
    // Sits 8 pixels in from the top left corner: on a 720 pixel screen, y = 720 - 8 - 28 = 684.
    Rect box{8, static_cast<float>(height_) - 8 - 28, 620, 28};
    ui_.AddShape(box, {0, 0, 0, 0.6f}, SpriteShape::Rounded, 6);
    ui_.AddText(overlayText_, {box.x + 10, box.y, box.width - 20, box.height}, TextAnchor::MiddleLeft,
                {1, 1, 1, 1}, kOverlayText, false, fonts_);
}

// Copies the back buffer, so it must run after Draw and before Present: once swapped, the buffer's
// contents are undefined.
bool FrontEnd::ReadFrame(Picture& out) {
    if (!window_.open() || width_ < 1 || height_ < 1) return false;
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    while (glGetError() != GL_NO_ERROR) {
    }  // earlier errors are not this read's
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // The window's picture has no meaningful transparency.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    // OpenGL returns the bottom row first.
    out.FlipRows();
    return glGetError() == GL_NO_ERROR;
}

void FrontEnd::Present() {
    window_.Swap();
    auto now = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - lastPresent_).count();
    lastPresent_ = now;
    // The first frame is taken whole, and later ones count for a tenth. After an average of 16 ms,
    // a 26 ms frame moves it to 17, so one slow frame barely shows in the overlay.
    frameMs_ = frameMs_ == 0 ? ms : frameMs_ * 0.9 + ms * 0.1;
}

}  // namespace fh::render
