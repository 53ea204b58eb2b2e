#pragma once
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fh {

// A polyline drawn through its points (route lines, aim lines), in world space
// or in its object's space.
class LineRenderer : public Component {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; a negative count is refused (error line).
    void set_positionCount(int count);
    // An index outside 0..positionCount-1 logs an error and changes nothing.
    void SetPosition(int index, Vector3 position);
    // The point, or the origin (and an error line) for a bad index.
    Vector3 GetPosition(int index) const;
    // Replaces every point; positionCount becomes the number given.
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return positions_; }

    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void set_startWidth(float w);
    void set_endWidth(float w);
    void set_widthMultiplier(float m);
    float widthMultiplier() const { return widthMultiplier_; }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void set_startColor(Color c) { startColor_ = c; }
    void set_endColor(Color c) { endColor_ = c; }
    bool useWorldSpace() const { return useWorldSpace_; }
    void set_useWorldSpace(bool on) { useWorldSpace_ = on; }
    // Joins the last point back to the first.
    bool loop() const { return loop_; }
    void set_loop(bool on) { loop_ = on; }

    // Where point `index` lies in the world, whatever the space of the points.
    Vector3 WorldPosition(int index) const;

private:
    bool ValidIndex(int index, const char* what) const;
    bool AcceptWidth(float w) const;

    std::vector<Vector3> positions_;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    float widthMultiplier_ = 1.0f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

}  // namespace fh
