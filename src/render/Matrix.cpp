/*
 * Builds the matrices that take points from object space through world and view space to clip
 * space, and applies them. In a product the right-hand matrix acts first, so projection times view
 * moves a world point into the view before projecting it. Cameras and lights share one rigid
 * inverse for their view part. Perspective leaves the view depth in w, which the point functions
 * later divide by.
 */
#include "render/Matrix.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"

namespace fh::render {

Mat4 Mat4::FromAxes(Vector3 x, Vector3 y, Vector3 z, Vector3 origin) {
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, origin.x, origin.y, origin.z, 1};
    return r;
}

Mat4 Mat4::World(const Transform& t) {
    // Three points through the transform give its axes exactly, with any scale and
    // shear its parents add, which position, rotation and lossy scale would not.
    Vector3 o = t.TransformPoint({0, 0, 0});
    return FromAxes(t.TransformPoint({1, 0, 0}) - o, t.TransformPoint({0, 1, 0}) - o, t.TransformPoint({0, 0, 1}) - o, o);
}

Mat4 Mat4::Ortho2D(float width, float height) {
    Mat4 r;
    // With a width of 800, x = 0 lands on -1 and x = 800 on 800 * 2 / 800 - 1 = 1.
    r.at(0, 0) = 2.0f / width;
    r.at(1, 1) = 2.0f / height;
    r.at(2, 2) = -1.0f;
    r.at(0, 3) = -1.0f;
    r.at(1, 3) = -1.0f;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

std::array<float, 4> Mat4::TransformHomogeneous(Vector3 p) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row)
        out[static_cast<size_t>(row)] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    return out;
}

Vector3 Mat4::TransformPoint(Vector3 p) const {
    auto h = TransformHomogeneous(p);
    // A w this near zero, of either sign, becomes +1e-12 so that the divide never meets zero.
    float w = std::fabs(h[3]) > 1e-12f ? h[3] : 1e-12f;
    return {h[0] / w, h[1] / w, h[2] / w};
}

Vector3 Mat4::TransformDirection(Vector3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

float Mat4::MaxAxisScale() const {
    float best = 0;
    for (int col = 0; col < 3; ++col) {
        Vector3 axis{at(0, col), at(1, col), at(2, col)};
        best = std::max(best, axis.magnitude());
    }
    return best;
}

namespace {

// World to the frame of a placement without scale: the inverse of a rotation and
// a translation.
Mat4 InverseRigid(Vector3 position, Quaternion rotation) {
    Vector3 r = rotation * Vector3::right(), u = rotation * Vector3::up(), f = rotation * Vector3::forward();
    Mat4 v;
    // The axes go in as rows because a rotation's inverse is its transpose; the last column makes
    // the position itself map to the origin.
    v.m = {r.x, u.x, f.x, 0, r.y, u.y, f.y, 0, r.z, u.z, f.z, 0,
           -Vector3::Dot(r, position), -Vector3::Dot(u, position), -Vector3::Dot(f, position), 1};
    return v;
}

}  // namespace

Mat4 ViewMatrix(const Camera& camera) {
    const Transform* t = camera.transform();
    if (!t) return {};
    return InverseRigid(t->position(), t->rotation());
}

Mat4 ProjectionMatrix(const Camera& camera) {
    const float n = camera.nearClipPlane(), f = camera.farClipPlane(), aspect = camera.aspect();
    Mat4 p;
    if (camera.orthographic()) {
        // A negative size turns the picture over, as the camera's own projections do.
        float size = camera.orthographicSize();
        if (std::fabs(size) < 1e-6f) size = 1e-6f;
        p.at(0, 0) = 1.0f / (size * aspect);
        p.at(1, 1) = 1.0f / size;
        p.at(2, 2) = 2.0f / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
        return p;
    }
    const float cot = 1.0f / std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    p.at(0, 0) = cot / aspect;
    p.at(1, 1) = cot;
    // With n = 1 and f = 3 these terms are 2 and -3: z = 1 gives -1 over w = 1, so -1, and z = 3
    // gives 3 over w = 3, so 1.
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2.0f * f * n / (f - n);
    p.at(3, 2) = 1.0f;
    p.at(3, 3) = 0.0f;
    return p;
}

Mat4 LightViewProjection(Vector3 centre, float halfSize, float depth, Vector3 direction) {
    Vector3 f = direction.normalized();
    // For a nearly vertical direction, up would be almost parallel to it and fix no sideways axis,
    // so forward replaces it.
    Quaternion look = Quaternion::LookRotation(f, std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward());
    Mat4 view = InverseRigid(centre, look);
    Mat4 proj;
    proj.at(0, 0) = 1.0f / halfSize;
    proj.at(1, 1) = 1.0f / halfSize;
    // Depth is a half extent, reaching this far both before and beyond the centre.
    proj.at(2, 2) = 1.0f / depth;
    return proj * view;
}

Projected ToViewport(const Mat4& viewProjection, Vector3 world) {
    auto h = viewProjection.TransformHomogeneous(world);
    Projected out;
    // Only the near side is tested, so a point in front can still have a viewport position outside
    // 0..1.
    out.inFront = h[3] > 0 && h[2] >= -h[3];
    float w = std::fabs(h[3]) > 1e-12f ? h[3] : 1e-12f;
    out.viewport = {h[0] / w * 0.5f + 0.5f, h[1] / w * 0.5f + 0.5f};
    return out;
}

}  // namespace fh::render
