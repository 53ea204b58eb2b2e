#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace fh {
class LineRenderer;
}

namespace fh::render {

struct RibbonVertex {
    float x, y, z;
    float r, g, b, a;
};

// Where the ribbon must face: towards a perspective camera's eye, or against an
// orthographic camera's view direction.
struct RibbonView {
    Vector3 eye;
    Vector3 forward{0, 0, 1};
    bool orthographic = false;
};

// How a line is drawn: a ribbon turned to the camera (in a perspective view
// leaned back towards lying flat, by kLean times up added to the way to the eye),
// over a wider, darker outline that keeps it readable on any ground.
struct LineStyle {
    static constexpr float kLean = 1.5f;
    static constexpr float kOutlineWidth = 1.6f;   // times the line's own width
    static constexpr float kOutlineShade = 0.25f;  // times the line's colour
    // The colour of the outline under a line of colour `c` (opaque).
    static Color Outline(Color c) { return {c.r * kOutlineShade, c.g * kOutlineShade, c.b * kOutlineShade, 1.0f}; }
    // What a pixel in the middle of the line shows: its colour blended over its outline.
    static Color Blended(Color c);
};

// Appends the line's triangles to `out`: its positions (in the world, or through
// its object's transform), widths from startWidth to endWidth along its length
// times the multiplier and `widthScale`, colours likewise; joined back to the
// first point for a loop. `shade` darkens the colour (1 keeps it) and `opaque`
// drops its transparency, for the outline. Lines of fewer than two points, or of
// no length, add nothing.
void AppendRibbon(const LineRenderer& line, const RibbonView& view, float widthScale, float shade, bool opaque,
                  std::vector<RibbonVertex>& out);

}  // namespace fh::render
