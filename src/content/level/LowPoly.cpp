/*
 * Appends flat pieces, boxes and roofs to the caller's mesh, leaving what it already holds in
 * place. Each shape comes down to Quad or Triangle, which take a point on the inner side and use
 * it to settle the winding, so callers need only list corners in order round a face. Strips,
 * dashes and grids are first cut into flat quads. Faces share no vertices, as each quad or roof
 * end adds its own.
 */
#include "content/level/LowPoly.h"

#include <cmath>

namespace fh::content::level::LowPoly {

namespace {

uint32_t Add(Mesh& mesh, Vector3 v) {
    mesh.vertices.push_back(v);
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// One triangle, turned to face away from `inside` (a point within the solid, or
// below a flat piece).
void Triangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, Vector3 inside) {
    // The cross product is the face's normal; when it points towards `inside`, swapping b and c
    // reverses it. At y 0 with `inside` at y -1, a normal of (0, -1, 0) gives a dot product of -1
    // and is turned upwards.
    const Vector3& pa = mesh.vertices[a];
    Vector3 n = Vector3::Cross(mesh.vertices[b] - pa, mesh.vertices[c] - pa);
    if (Vector3::Dot(n, pa - inside) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void Quad(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
    // The face is split along the line from a to c, so corners given out of order would overlap or
    // leave a gap.
    uint32_t ia = Add(mesh, a), ib = Add(mesh, b), ic = Add(mesh, c), id = Add(mesh, d);
    Triangle(mesh, ia, ib, ic, inside);
    Triangle(mesh, ia, ic, id, inside);
}

}  // namespace

void FlatQuad(Mesh& mesh, Vector2 a, Vector2 b, Vector2 c, Vector2 d, float y) {
    Vector2 mid = (a + b + c + d) * 0.25f;
    Quad(mesh, {a.x, y, a.y}, {b.x, y, b.y}, {c.x, y, c.y}, {d.x, y, d.y}, {mid.x, y - 1.0f, mid.y});
}

void Flat(Mesh& mesh, const Rect& r, float y) {
    FlatQuad(mesh, r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}, y);
}

void Strip(Mesh& mesh, Vector2 a, Vector2 b, float width, float y, float extend) {
    Vector2 along = (b - a).normalized();
    // A quarter turn of `along`, half the width long: from (0, 0) to (0, 10) with width 4 it is
    // (2, 0), so the strip spans x -2 to 2.
    Vector2 across{along.y * width * 0.5f, -along.x * width * 0.5f};
    Vector2 a0 = a - along * extend, b0 = b + along * extend;
    FlatQuad(mesh, a0 + across, b0 + across, b0 - across, a0 - across, y);
}

void Dashes(Mesh& mesh, Vector2 a, Vector2 b, float width, float dash, float gap, float clear, float y) {
    const float length = Vector2::Distance(a, b);
    if (length <= 2.0f * clear + dash) return;
    const Vector2 along = (b - a) / length;
    // Length 20, clear 2, dash 3 and gap 4 give dashes at 2 to 5 and 9 to 12; the next would end
    // at 19, past 18. The remainder stays at b's end, and dash + gap must be above zero for t to
    // advance.
    for (float t = clear; t + dash <= length - clear; t += dash + gap)
        Strip(mesh, a + along * t, a + along * (t + dash), width, y);
}

void Grid(Mesh& mesh, const Rect& r, float tile, float y) {
    const Vector2 size = r.size();
    // Rounding up keeps tiles within `tile`, and they shrink to fit exactly: 25 across with tile
    // 10 gives three of about 8.33.
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / tile)));
    const int nz = std::max(1, static_cast<int>(std::ceil(size.y / tile)));
    for (int i = 0; i < nz; ++i)
        for (int k = 0; k < nx; ++k) {
            float x0 = r.min.x + size.x * static_cast<float>(k) / static_cast<float>(nx);
            float x1 = r.min.x + size.x * static_cast<float>(k + 1) / static_cast<float>(nx);
            float z0 = r.min.y + size.y * static_cast<float>(i) / static_cast<float>(nz);
            float z1 = r.min.y + size.y * static_cast<float>(i + 1) / static_cast<float>(nz);
            Flat(mesh, {{x0, z0}, {x1, z1}}, y);
        }
}

void Box(Mesh& mesh, const Rect& r, float y0, float height) {
    const float y1 = y0 + height;
    const Vector2 c = r.centre();
    const Vector3 inside{c.x, y0 + height * 0.5f, c.y};
    const float x0 = r.min.x, x1 = r.max.x, z0 = r.min.y, z1 = r.max.y;
    Quad(mesh, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, inside);  // top
    Quad(mesh, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, inside);  // bottom
    Quad(mesh, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, inside);  // south
    Quad(mesh, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, inside);  // north
    Quad(mesh, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, inside);  // west
    Quad(mesh, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, inside);  // east
}

void Gable(Mesh& mesh, const Rect& r, float y0, float height) {
    const Vector2 c = r.centre();
    const Vector3 inside{c.x, y0 + height * 0.25f, c.y};
    const float x0 = r.min.x, x1 = r.max.x, z0 = r.min.y, z1 = r.max.y, top = y0 + height;
    // A square roof takes this branch too. Either way only two slopes and two end triangles are
    // added, so the underside stays open.
    if (r.size().x >= r.size().y) {  // ridge east-west
        Vector3 w{x0, top, c.y}, e{x1, top, c.y};
        Quad(mesh, {x0, y0, z0}, w, e, {x1, y0, z0}, inside);
        Quad(mesh, {x0, y0, z1}, {x1, y0, z1}, e, w, inside);
        uint32_t a = Add(mesh, {x0, y0, z0}), b = Add(mesh, {x0, y0, z1}), t = Add(mesh, w);
        Triangle(mesh, a, b, t, inside);
        a = Add(mesh, {x1, y0, z0}), b = Add(mesh, {x1, y0, z1}), t = Add(mesh, e);
        Triangle(mesh, a, b, t, inside);
        return;
    }
    Vector3 s{c.x, top, z0}, n{c.x, top, z1};  // ridge north-south
    Quad(mesh, {x0, y0, z0}, s, n, {x0, y0, z1}, inside);
    Quad(mesh, {x1, y0, z0}, {x1, y0, z1}, n, s, inside);
    uint32_t a = Add(mesh, {x0, y0, z0}), b = Add(mesh, {x1, y0, z0}), t = Add(mesh, s);
    Triangle(mesh, a, b, t, inside);
    a = Add(mesh, {x0, y0, z1}), b = Add(mesh, {x1, y0, z1}), t = Add(mesh, n);
    Triangle(mesh, a, b, t, inside);
}

}  // namespace fh::content::level::LowPoly
