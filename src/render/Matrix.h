#pragma once
#include <array>

#include "platform/core/Math.h"

namespace fh {
class Camera;
class Transform;
}  // namespace fh

namespace fh::render {

// A 4x4 matrix in the layout OpenGL reads (column-major: m[column * 4 + row]).
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    static Mat4 Identity() { return {}; }
    // The matrix whose columns are the three axes and the origin.
    static Mat4 FromAxes(Vector3 x, Vector3 y, Vector3 z, Vector3 origin);
    // Placement of an object in the world, scale and shear of its parents included.
    static Mat4 World(const Transform& t);
    static Mat4 Ortho2D(float width, float height);  // pixels, origin bottom left

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    // Homogeneous transform of a point, divided by w.
    Vector3 TransformPoint(Vector3 p) const;
    // x, y, z, w of the transformed point, before the divide.
    std::array<float, 4> TransformHomogeneous(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;
    // The three columns' lengths' largest: how much the matrix can stretch a radius.
    float MaxAxisScale() const;
};

// The engine's cameras look along +z of their object, x right, y up; OpenGL's
// clip space looks along +z too (depth -1 at the near plane, +1 at the far), so
// the view is the inverse of the camera's rigid placement and the projection
// maps its frustum as Camera::WorldToViewportPoint does.
Mat4 ViewMatrix(const Camera& camera);
Mat4 ProjectionMatrix(const Camera& camera);
// A directional light's view of a box: centre, half size across and the light's
// direction (pointing from the light into the scene).
Mat4 LightViewProjection(Vector3 centre, float halfSize, float depth, Vector3 direction);

// Viewport position (0..1 across, 0..1 up) of a clip-space point, and whether it
// lies in front of the near plane.
struct Projected {
    Vector2 viewport;
    bool inFront = false;
};
Projected ToViewport(const Mat4& viewProjection, Vector3 world);

}  // namespace fh::render
