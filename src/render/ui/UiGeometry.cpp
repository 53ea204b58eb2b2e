/*
 * Turns UI elements into one list of triangle vertices and a list of draw runs over it. After
 * Begin, AddCanvas passes each visible element to AddElement, which sends its parts on to
 * AddShape, AddPicture or AddText. Those call Use to have a fitting run open, then Quad to append
 * six vertices and grow that run, so Use must come first. Each vertex carries its own mode, which
 * lets shapes share a run with pictures or glyphs.
 */
#include "render/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"

namespace fh::render {

namespace {

constexpr float kCornerRadius = 10.0f;  // canvas units
constexpr float kSliderTrack = 0.4f;    // of the slider's thickness
constexpr float kSliderHandle = 0.9f;

bool Contains(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

Color Times(Color c, Color k) { return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a}; }

// The components of an element that draw, found in one pass over its components.
struct Parts {
    const Image* image = nullptr;
    const Button* button = nullptr;
    const Slider* slider = nullptr;
    const RawImage* raw = nullptr;
    const Text* text = nullptr;
};

// Fills the slot with the first enabled, undestroyed component whose type is exactly T. A subclass
// of T does not match, and a slot already filled is left alone.
template <class T>
void Take(const Component* c, const std::type_info& type, const T*& slot) {
    if (!slot && type == typeid(T) && c->enabled() && !c->destroyed()) slot = static_cast<const T*>(c);
}

Parts PartsOf(const GameObject& go) {
    Parts p;
    for (const auto& c : go.components()) {
        const std::type_info& type = typeid(*c);
        Take(c.get(), type, p.image);
        Take(c.get(), type, p.button);
        Take(c.get(), type, p.slider);
        Take(c.get(), type, p.raw);
        Take(c.get(), type, p.text);
    }
    return p;
}

// Button labels read better in the bold face.
bool IsLabel(const GameObject& go) {
    // Looks at the direct parent alone: text on the button's own object, or nested deeper, does
    // not count as a label.
    const Transform* parent = go.transform()->parent();
    return parent && parent->gameObject()->GetComponent<Button>() != nullptr;
}

}  // namespace

// Matches substrings with their case, round words first: "Joystick" is a circle through "stick",
// and so is "CircleBackground" despite its second word.
SpriteShape ShapeOfSprite(std::string_view name) {
    for (std::string_view round : {"circle", "Circle", "Knob", "knob", "Stick", "stick"})
        if (Contains(name, round)) return SpriteShape::Circle;
    if (Contains(name, "square") || Contains(name, "Square") || Contains(name, "Background") ||
        Contains(name, "background"))
        return SpriteShape::Square;
    return SpriteShape::Rounded;
}

Color ButtonTint(Button::State state) {
    switch (state) {
        case Button::State::Highlighted: return {0.88f, 0.88f, 0.88f, 1};
        case Button::State::Pressed: return {0.7f, 0.7f, 0.7f, 1};
        case Button::State::Selected: return {0.88f, 0.88f, 0.88f, 1};
        case Button::State::Disabled: return {0.6f, 0.6f, 0.6f, 0.5f};
        case Button::State::Normal: break;
    }
    return {1, 1, 1, 1};
}

void UiGeometry::Begin() {
    vertices_.clear();
    commands_.clear();
    fontError_.clear();
}

void UiGeometry::AddCanvas(const Canvas& canvas, const std::vector<UiElement>& elements, float screenW, float screenH,
                           FontLibrary& fonts, const TextureLookup& textures) {
    float scale = UiLayout::ScaleFactor(canvas, screenW, screenH);
    // Kept for AddImage's full-screen test, so it must be set before the elements are added.
    screen_ = {0, 0, screenW, screenH};
    for (const UiElement& e : elements) {
        // The negated comparisons also drop NaN sizes, which a "<= 0" test would let through.
        if (!e.object || e.alpha <= 0.001f || !(e.rect.width > 0) || !(e.rect.height > 0)) continue;
        AddElement(e, scale, fonts, textures);
    }
}

void UiGeometry::AddElement(const UiElement& e, float scale, FontLibrary& fonts, const TextureLookup& textures) {
    Parts p = PartsOf(*e.object);
    if (p.raw) {
        const std::string& name = p.raw->texture();
        // A raw image without a texture name becomes a plain square of its colour; a name that has
        // no handle draws nothing.
        uint32_t handle = name.empty() ? 0 : textures(name);
        Color c = Faded(p.raw->color(), e.alpha);
        if (name.empty())
            AddShape(e.rect, c, SpriteShape::Square, 0);
        else if (handle != 0)
            AddPicture(e.rect, p.raw->uvRect(), c, handle);
    } else if (p.image) {
        AddImage(*p.image, e, scale);
    }
    if (p.slider) AddSlider(*p.slider, e);
    if (p.text && !p.text->text().empty()) {
        // The font size is in canvas units: 14 at scale 1.5 gives 21 px. Tiny scales would round
        // to 0, so 1 px is the least.
        int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(p.text->fontSize()) * scale)));
        AddText(p.text->text(), e.rect, p.text->alignment(), Faded(p.text->color(), e.alpha), px, IsLabel(*e.object),
                fonts);
    }
}

void UiGeometry::AddImage(const Image& image, const UiElement& e, float scale) {
    Color c = image.color();
    // Tint and element alpha multiply: an opaque picture on a disabled button, in an element at
    // alpha 0.5, ends at 0.25.
    if (const Button* b = e.object->GetComponent<Button>()) c = Times(c, ButtonTint(b->state()));
    c = Faded(c, e.alpha);
    if (c.a <= 0.001f) return;
    // A picture without a sprite name takes its outline from its object's name
    // (an on-screen stick and its knob are round).
    const std::string& spriteName = image.sprite().name;
    SpriteShape shape = ShapeOfSprite(spriteName.empty() ? e.object->name() : spriteName);
    // A full-screen panel keeps square corners: rounding would show what lies behind.
    const Rect& r = e.rect;
    // The far edges can be compared with width and height directly because screen_ starts at 0, 0.
    // A circle that covers the screen is squared as well.
    if (r.x <= screen_.x && r.y <= screen_.y && r.x + r.width >= screen_.width && r.y + r.height >= screen_.height)
        shape = SpriteShape::Square;
    // The radius is in pixels and stops at half the shorter side: at scale 2 a 60 by 30 image gets
    // min(20, 15) = 15.
    float radius = 0;
    if (shape == SpriteShape::Rounded)
        radius = std::min(kCornerRadius * scale, 0.5f * std::min(e.rect.width, e.rect.height));
    else if (shape == SpriteShape::Circle)
        radius = -1;
    AddShape(e.rect, c, shape, radius, image.fillAmount());
}

void UiGeometry::AddSlider(const Slider& slider, const UiElement& e) {
    const Rect& r = e.rect;
    const bool across = r.width >= r.height;
    // The longer side sets the direction, the shorter one the size of the parts. A 200 by 20
    // slider has an 8 px track set in by 6 px and an 18 px handle; at value 0.25 the handle's
    // centre is 50 px from the left.
    const float thick = across ? r.height : r.width;
    const float track = thick * kSliderTrack;
    Rect bar = across ? Rect{r.x, r.y + (r.height - track) * 0.5f, r.width, track}
                      : Rect{r.x + (r.width - track) * 0.5f, r.y, track, r.height};
    const float t = slider.normalizedValue();
    AddShape(bar, Faded(SliderLook::kTrack, e.alpha), SpriteShape::Rounded, track * 0.5f);
    // The fill reuses the track's rectangle and radius and lets AddShape cut it, so its rounded
    // start lies exactly on the track's.
    if (t > 0) AddShape(bar, Faded(SliderLook::kFill, e.alpha), SpriteShape::Rounded, track * 0.5f, t);
    // A slider the player cannot move shows its value without a handle to grab.
    if (!slider.interactable()) return;
    // The handle's centre travels the full length, so at either end half of the handle reaches
    // past the rectangle.
    const float d = thick * kSliderHandle;
    Vector2 at = across ? Vector2{r.x + r.width * t, r.y + r.height * 0.5f} : Vector2{r.x + r.width * 0.5f, r.y + r.height * t};
    AddShape({at.x - d * 0.5f, at.y - d * 0.5f, d, d}, Faded(SliderLook::kHandle, e.alpha), SpriteShape::Circle, -1);
}

void UiGeometry::AddShape(Rect rect, Color color, SpriteShape shape, float radius, float fill) {
    if (fill <= 0 || color.a <= 0.001f) return;
    fill = std::min(fill, 1.0f);
    // Taken from the full rectangle, not the cut one, so the outline stays that of the whole
    // shape. A 200 by 20 bar at fill 0.25 has a 50 px wide quad but keeps a half size of 100 by
    // 10; measured from the cut quad, it would be a small complete bar.
    Vector2 half{rect.width * 0.5f, rect.height * 0.5f};
    Vector2 centre{rect.x + half.x, rect.y + half.y};
    // The picture is cut straight at its fill: along the long side, from the left or the bottom.
    Rect shown = rect;
    if (rect.width >= rect.height)
        shown.width *= fill;
    else
        shown.height *= fill;
    if (shape == SpriteShape::Square) radius = 0;
    if (shape == SpriteShape::Circle) radius = -1;
    Use(UiMode::Shape, 0, nullptr);
    Quad(shown, {0, 0, 1, 1}, color, centre, half, radius, UiMode::Shape);
}

void UiGeometry::AddPicture(Rect rect, Rect uv, Color color, uint32_t texture) {
    if (color.a <= 0.001f) return;
    Use(UiMode::Picture, texture, nullptr);
    Vector2 half{rect.width * 0.5f, rect.height * 0.5f};
    Quad(rect, uv, color, {rect.x + half.x, rect.y + half.y}, half, 0, UiMode::Picture);
}

void UiGeometry::AddText(std::string_view text, Rect rect, TextAnchor anchor, Color color, int pixelSize, bool bold,
                         FontLibrary& fonts) {
    if (text.empty() || color.a <= 0.001f) return;
    // Text at 240 px uses the 160 px atlas and a layout scale of 1.5.
    int atlasSize = std::min(pixelSize, GlyphAtlas::kMaxPixelSize);
    std::string error;
    const FontLibrary::Entry* entry = fonts.Atlas(bold, atlasSize, error);
    if (!entry) {
        fontError_ = error;
        return;
    }
    layout_.Layout(entry->atlas, text, rect, anchor, static_cast<float>(pixelSize) / static_cast<float>(atlasSize));
    // Text without visible glyphs, such as spaces alone, returns before a run is opened for it.
    if (layout_.glyphs().empty()) return;
    // The run keeps this pointer, so the entry must stay alive until the commands have been drawn.
    Use(UiMode::Glyphs, 0, entry);
    for (const PlacedGlyph& g : layout_.glyphs()) {
        Rect geometry{g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0};
        // Atlas rows run down the bitmap: the glyph's top is its t0.
        Rect uv{g.s0, g.t1, g.s1 - g.s0, g.t0 - g.t1};
        Quad(geometry, uv, color, {}, {}, 0, UiMode::Glyphs);
    }
}

void UiGeometry::Use(UiMode mode, uint32_t texture, const FontLibrary::Entry* atlas) {
    // Shapes sample nothing, so they join whatever run is open.
    if (!commands_.empty()) {
        UiCommand& last = commands_.back();
        if (mode == UiMode::Shape) return;
        // An open run of shapes has no texture yet, so it takes on this one; its earlier quads
        // still say Shape in their vertices. Shape, picture 5, shape, picture 5 thus becomes one
        // run of 24 vertices. Only the last run is looked at, as joining an older one would change
        // the drawing order.
        if (last.mode == UiMode::Shape) {
            last.mode = mode;
            last.texture = texture;
            last.atlas = atlas;
            return;
        }
        if (last.mode == mode && last.texture == texture && last.atlas == atlas) return;
    }
    // The run starts at the next vertex to be added and stays empty until Quad raises its count.
    commands_.push_back({mode, texture, atlas, static_cast<uint32_t>(vertices_.size()), 0});
}

void UiGeometry::Quad(Rect g, Rect uv, Color c, Vector2 centre, Vector2 half, float radius, UiMode mode) {
    const float m = static_cast<float>(mode);
    auto corner = [&](float fx, float fy) {
        float x = g.x + g.width * fx, y = g.y + g.height * fy;
        // The values follow UiVertex's field order. Place, texture coordinates and offset from the
        // centre vary by corner; the rest is the same for all six vertices.
        vertices_.push_back({x, y, uv.x + uv.width * fx, uv.y + uv.height * fy, c.r, c.g, c.b, c.a, x - centre.x,
                             y - centre.y, half.x, half.y, radius, m});
    };
    // Two triangles sharing the diagonal from bottom left to top right, both counter-clockwise
    // with y up.
    corner(0, 0);
    corner(1, 0);
    corner(1, 1);
    corner(0, 0);
    corner(1, 1);
    corner(0, 1);
    commands_.back().count += 6;
}

}  // namespace fh::render
