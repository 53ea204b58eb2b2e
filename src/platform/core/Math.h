/*
 * Supplies the scalar helpers, vectors, quaternions, colours and rays used for game maths, as
 * small value types passed by copy. Mathf comes first because the types below build on its
 * clamping and degree conversions. Helpers that normalise, project or measure angles test for tiny
 * lengths before dividing, while the bare division operators leave that to the caller. The
 * quaternion arithmetic expects unit length and does not restore it; the longer quaternion
 * functions are only declared here.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Small vector maths in the engine's conventions: y up, z forward, x right,
// angles in degrees at the API, Euler order z, then x, then y.
namespace fh {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Expects lo <= hi. NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. A reversed range works: (10, 0, 7.5) is -2.5 /
// -10 = 0.25.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Returning the target itself inside the last step prevents overshoot and lets callers test
    // for arrival with ==.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Floor, unlike a truncating remainder, keeps negative input in range: Repeat(-30, 360) is -30 +
// 360 = 330. The clamp catches rounding at the ends, so the result can equal `length`, which must
// be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it is 340, which the
    // next line turns into -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// Takes the short way round but does not wrap the result: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
    // The tolerance is a fixed 8e-6 for small values and grows with the larger operand once its
    // magnitude exceeds 8. A purely relative one would shrink to nothing near zero.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. In this and the next two, the value
// has to be finite and fit an int.
inline int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline bool IsFinite(float v) { return std::isfinite(v); }
// Wallets and scores stop at the int limits: signed overflow is undefined.
inline int SaturatingAdd(int a, int b) {
    // One operand is widened first so that the sum itself is done in 64 bits: 2147483647 + 1 gives
    // 2147483648, which is then cut back to 2147483647.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    // A vector no longer than 1e-5 has no dependable direction and yields zero, so the result is
    // not guaranteed to have unit length.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    Vector2& operator+=(Vector2 b) { x += b.x; y += b.y; return *this; }
    Vector2& operator-=(Vector2 b) { x -= b.x; y -= b.y; return *this; }
    // Exact comparison, component by component; values that went through different arithmetic may
    // differ in the last bits.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    void Normalize() { *this = normalized(); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    // 0 is x, 1 is y and every other index falls through to z, with no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) { x += b.x; y += b.y; z += b.z; return *this; }
    Vector3& operator-=(Vector3 b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Values of t outside 0..1 extrapolate along the line; Lerp above is this with t clamped.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        // The second test protects the division below when the points coincide and maxDelta is
        // negative.
        if (m <= maxDelta || m < 1e-9f) return target;
        return cur + d / m * maxDelta;
    }
    // `n` need not be unit length, as dividing by its squared length cancels the scale. For v =
    // (3, 4, 0) and n = (0, 2, 0) the factor is 8 / 4 = 2, giving (0, 4, 0). A near-zero `n` gives
    // zero.
    static Vector3 Project(Vector3 v, Vector3 n) {
        float s = Dot(n, n);
        return s < 1e-12f ? Vector3{} : n * (Dot(v, n) / s);
    }
    // Removes the part along the normal: the same v and n leave (3, 0, 0). With a near-zero
    // normal, v comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
    // Unsigned angle in degrees.
    static float Angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the cosine of nearly parallel vectors just past 1, where acos returns
        // NaN; hence the clamp.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // The axis only decides the sign. About up, forward to right is +90, because their cross
    // product points up; right to forward is -90. Exactly opposite vectors stay at +180.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m = v.magnitude();
        // Scales without changing direction: (3, 4, 0) limited to 2 is multiplied by 2 / 5 and
        // becomes (1.2, 1.6, 0). The m > 0 test avoids dividing by zero when maxLength is
        // negative.
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
};

struct Quaternion {
    // The default is the identity rotation, not four zeros.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Rotation about z, then x, then y, in degrees.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // This is the conjugate, which equals the inverse for unit quaternions only.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float Angle(Quaternion a, Quaternion b);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    Vector3 eulerAngles() const;  // each in [0, 360)
    Quaternion normalized() const;

    // Order matters: a * b rotates by b first and then by a, so a parent's rotation goes on the
    // left of its child's.
    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates with two cross products instead of building a matrix; q must have unit length. For
    // 90 degrees about y, q is about (0, 0.707, 0, 0.707): forward gives t = (1.414, 0, 0), and
    // the sum (0, 0, 1) + (1, 0, 0) + (0, 0, -1) is right.
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    // Tolerant, unlike the vector comparisons, and meant for unit quaternions. q and -q describe
    // the same rotation but have a dot product of -1, so they compare unequal.
    friend bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - 1e-6f; }
};

struct Color {
    // Alpha defaults to 1, so a default colour is opaque black; clear() is the transparent one.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Alpha is blended along with the other channels, and t is clamped to 0..1.
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    friend constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

struct Ray {
    Vector3 origin;
    // Nothing here normalises it, so whoever fills the ray must; otherwise the `d` of GetPoint is
    // not a distance.
    Vector3 direction;  // unit length
    Vector3 GetPoint(float d) const { return origin + direction * d; }
};

}  // namespace fh
