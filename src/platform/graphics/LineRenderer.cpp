/*
 * Guards the points and widths of a line. Each setter here tests its input first and, on failure,
 * logs an error and leaves the old state whole, so stored points stay finite and stored widths
 * finite and non-negative. WorldPosition reads through GetPosition and applies the object's
 * transform only when the points are local.
 */
#include "platform/graphics/LineRenderer.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace fh {

namespace {
// Far more points than any route; a count beyond this is a bug, not a line.
constexpr int kMaxPositions = 1 << 20;
}  // namespace

void LineRenderer::set_positionCount(int count) {
    if (count < 0 || count > kMaxPositions) {
        Debug::LogError("LineRenderer \"" + name() + "\": position count " + std::to_string(count) + " refused");
        return;
    }
    // Shrinking drops points from the end; growing keeps the existing ones.
    positions_.resize(static_cast<size_t>(count));
}

bool LineRenderer::ValidIndex(int index, const char* what) const {
    if (index >= 0 && index < positionCount()) return true;
    Debug::LogError("LineRenderer \"" + name() + "\": " + what + " index " + std::to_string(index) +
                    " out of range (" + std::to_string(positionCount()) + " positions)");
    return false;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (!ValidIndex(index, "SetPosition")) return;
    if (!position.IsFinite()) {
        Debug::LogError("LineRenderer \"" + name() + "\": position " + std::to_string(index) + " is not a number");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (!ValidIndex(index, "GetPosition")) return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    // The cap also keeps the size within int, which positionCount returns.
    if (positions.size() > static_cast<size_t>(kMaxPositions)) {
        Debug::LogError("LineRenderer \"" + name() + "\": too many positions; kept");
        return;
    }
    // All points are checked before any is stored, so a bad one cannot leave a half-replaced line.
    for (const Vector3& p : positions)
        if (!p.IsFinite()) {
            Debug::LogError("LineRenderer \"" + name() + "\": a position is not a number; kept");
            return;
        }
    positions_.assign(positions.begin(), positions.end());
}

bool LineRenderer::AcceptWidth(float w) const {
    // Zero is accepted; the multiplier passes through this test as well.
    if (std::isfinite(w) && w >= 0.0f) return true;
    Debug::LogError("LineRenderer \"" + name() + "\": width " + std::to_string(w) + " refused");
    return false;
}

void LineRenderer::set_startWidth(float w) {
    if (AcceptWidth(w)) startWidth_ = w;
}

void LineRenderer::set_endWidth(float w) {
    if (AcceptWidth(w)) endWidth_ = w;
}

void LineRenderer::set_widthMultiplier(float m) {
    if (AcceptWidth(m)) widthMultiplier_ = m;
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    const Transform* t = transform();
    // For a bad index p is the origin, so with local points the result is the object's position,
    // not the world origin.
    return useWorldSpace_ || !t ? p : t->TransformPoint(p);
}

}  // namespace fh
