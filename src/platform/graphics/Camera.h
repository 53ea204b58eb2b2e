#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Screen.h"

namespace fh {

// A view into the world, placed by its object's transform (looking along +z).
// The front-end renders through it; game code asks it for rays and projections.
class Camera : public Component {
public:
    static constexpr int kLayerCount = 32;

    // The first enabled camera tagged "MainCamera" in the loaded scenes, or null.
    static Camera* main();
    // Enabled cameras of active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    // The same into a list kept by the caller (the front-end asks every frame).
    static void allCameras(std::vector<Camera*>& out);

    void OnEnable() override;
    void OnDisable() override;

    // Vertical field of view in degrees, kept inside (0, 180).
    float fieldOfView() const { return fieldOfView_; }
    void set_fieldOfView(float degrees);
    bool orthographic() const { return orthographic_; }
    void set_orthographic(bool on) { orthographic_ = on; }
    // Half the view's height in world units. Negative sizes are allowed: they
    // mirror the view, which map cameras use.
    float orthographicSize() const { return orthographicSize_; }
    void set_orthographicSize(float size);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void set_nearClipPlane(float d);
    void set_farClipPlane(float d);
    // Width over height; follows SetPixelSize.
    float aspect() const { return aspect_; }
    void set_aspect(float a);
    // Cameras draw in increasing depth order.
    float depth() const { return depth_; }
    void set_depth(float d);
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // The target's size in pixels (the window or a render texture); sets the aspect too.
    void SetPixelSize(int width, int height);
    Color backgroundColor() const { return background_; }
    void set_backgroundColor(Color c) { background_ = c; }
    // Bit set of the layers drawn.
    uint32_t cullingMask() const { return cullingMask_; }
    void set_cullingMask(uint32_t mask) { cullingMask_ = mask; }

    // The render texture the camera draws into, by name (a RawImage shows it by the
    // same name), with its size in pixels; an empty name draws to the window.
    const std::string& targetTexture() const { return targetTexture_; }
    // Sets the pixel size too; sizes below 1 are refused with an error line.
    void set_targetTexture(std::string name, int width, int height);
    void ClearTargetTexture() { targetTexture_.clear(); }

    // Per-layer draw distances; 0 means the far clip plane. Exactly 32 values.
    const std::array<float, kLayerCount>& layerCullDistances() const { return layerCull_; }
    void set_layerCullDistances(std::span<const float> distances);
    // Distance beyond which an object of `layer` is not drawn.
    float CullDistanceFor(int layer) const;
    // Whether an object of `layer` at `distance` from the camera is drawn.
    bool Draws(int layer, float distance) const;

    // Viewport: (0, 0) bottom left to (1, 1) top right; z is ignored by the rays.
    // Rays start on the near plane.
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    // Screen: pixels, origin bottom left.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    // x, y in viewport units; z the distance in front of the camera along its axis.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;

private:
    Vector3 ViewportToLocal(Vector3 vp, float depth) const;
    float HalfHeightAt(float depth) const;

    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float aspect_ = 16.0f / 9.0f;
    float depth_ = 0;
    // The headless screen's size, so screen-point rays agree with the UI layout without a window.
    int pixelWidth_ = ScreenState::kDefaultWidth;
    int pixelHeight_ = ScreenState::kDefaultHeight;
    Color background_{0.19f, 0.3f, 0.47f, 1};
    uint32_t cullingMask_ = 0xffffffffu;
    std::array<float, kLayerCount> layerCull_{};
    std::string targetTexture_;
};

}  // namespace fh
