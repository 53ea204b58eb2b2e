#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "render/text/FontLibrary.h"
#include "render/text/TextLayout.h"

namespace fh {
class Canvas;
class Image;
class RawImage;
class Slider;
}  // namespace fh

namespace fh::render {

// A corner of a UI quad. Shapes are drawn by distance to their outline in the
// fragment shader (crisp rounded corners and circles at any size): `lx, ly` is
// the corner's place relative to the shape's centre, `hw, hh` the shape's half
// size and `radius` its corner radius (negative: an ellipse), all in pixels.
struct UiVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
    float lx, ly;
    float hw, hh;
    float radius;
    float mode;  // UiMode
};

enum class UiMode { Shape = 0, Picture = 1, Glyphs = 2 };

// A run of quads that share a texture: none (shapes), a render texture, or an atlas.
struct UiCommand {
    UiMode mode = UiMode::Shape;
    uint32_t texture = 0;                          // a render texture's handle
    const FontLibrary::Entry* atlas = nullptr;     // the glyphs' atlas
    uint32_t first = 0;
    uint32_t count = 0;  // vertices
};

// The outline a sprite name stands for: the game's pictures are drawn in code.
// Circle and knob and stick names are round, square and background names square,
// the rest rounded rectangles.
enum class SpriteShape { Rounded, Circle, Square };
SpriteShape ShapeOfSprite(std::string_view spriteName);

// How a button's look state tints its picture.
Color ButtonTint(Button::State state);

// Colours of the sliders' parts.
struct SliderLook {
    static constexpr Color kTrack{0.0f, 0.0f, 0.0f, 0.45f};
    static constexpr Color kFill{0.337f, 0.706f, 0.914f, 1.0f};
    static constexpr Color kHandle{1.0f, 1.0f, 1.0f, 1.0f};
};

// Builds the quads of the canvases over the 3D view: images with their fill and
// the tint of their button, sliders, raw images (render textures by name) and
// texts, in each canvas's drawing order, into vectors kept between frames.
class UiGeometry {
public:
    // A render texture's handle by name, 0 when there is none of that name.
    using TextureLookup = std::function<uint32_t(std::string_view)>;

    void Begin();
    void AddCanvas(const Canvas& canvas, const std::vector<UiElement>& elements, float screenW, float screenH,
                   FontLibrary& fonts, const TextureLookup& textures);

    // Pieces, for the canvases and for the front-end's own overlay.
    void AddShape(Rect rect, Color color, SpriteShape shape, float radius, float fill = 1.0f);
    void AddPicture(Rect rect, Rect uv, Color color, uint32_t texture);
    // Text at `pixelSize` px (atlases stop at a size; larger text is scaled up).
    void AddText(std::string_view text, Rect rect, TextAnchor anchor, Color color, int pixelSize, bool bold,
                 FontLibrary& fonts);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiCommand>& commands() const { return commands_; }
    // Set when a font atlas could not be made (the front-end logs it once).
    const std::string& fontError() const { return fontError_; }

private:
    void AddElement(const UiElement& e, float scale, FontLibrary& fonts, const TextureLookup& textures);
    void AddImage(const Image& image, const UiElement& e, float scale);
    void AddSlider(const Slider& slider, const UiElement& e);
    void Quad(Rect geometry, Rect uv, Color c, Vector2 centre, Vector2 half, float radius, UiMode mode);
    void Use(UiMode mode, uint32_t texture, const FontLibrary::Entry* atlas);

    std::vector<UiVertex> vertices_;
    std::vector<UiCommand> commands_;
    TextLayout layout_;
    std::string fontError_;
    Rect screen_;
};

}  // namespace fh::render
