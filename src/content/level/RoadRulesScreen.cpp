// The road rules' parts of the level's screen: the road notice in the free band
// down the left side between the HUD's toggles and the steering stick, the turn
// arrow at the top in the middle under the quest's instruction, and the barrier's
// count at the bottom right, where the pedals are while it does not hold the
// player (they are hidden with the other controls while it does). Like the HUD
// they move down under a banner along the top, and they let the pointer through. Each notice and arrow picture is drawn from
// parts, the one named like the picture the components set (SpriteChoice).
#include <array>
#include <string>

#include "ads/BannerRoom.h"
#include "common/SpriteChoice.h"
#include "content/UiStyle.h"
#include "content/level/RoadRules.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace fh::content::level::detail {

namespace {

using ui::At;
using ui::Centre;

constexpr float kEdge = 20;
constexpr Vector2 kNoticeSize{364, 100};
constexpr Vector2 kArrowSize{340, 92};
constexpr float kNoticeTop = 196;  // under the radio's strip
constexpr float kArrowTop = 116;   // under the instruction box
constexpr float kPicture = 84;

constexpr Color kWarning{0.98f, 0.78f, 0.12f, 1};
constexpr Color kInfo{0.16f, 0.42f, 0.86f, 1};
constexpr Color kDanger{0.86f, 0.20f, 0.16f, 1};
constexpr Color kNature{0.22f, 0.66f, 0.30f, 1};
constexpr Color kSnow{0.80f, 0.92f, 1.0f, 1};
constexpr Color kArrow{1.0f, 0.86f, 0.20f, 1};

// A sign of each notice: its plate's colour and a large mark on it.
struct Sign {
    const char* picture;
    Color plate;
    const char* mark;
    Color ink;
};
constexpr std::array<Sign, 19> kSigns{{
    {"notice_animals", kWarning, "!", ui::kTextDark},
    {"notice_sharp_turn", kWarning, ">", ui::kTextDark},
    {"notice_save_animals", kNature, "Zoo", ui::kText},
    {"notice_hills", kWarning, "^", ui::kTextDark},
    {"notice_thieves", kDanger, "!", ui::kText},
    {"notice_landslide", kWarning, "//", ui::kTextDark},
    {"notice_check_post", kInfo, "Stop", ui::kText},
    {"notice_bumps", kWarning, "~", ui::kTextDark},
    {"notice_works", kWarning, "#", ui::kTextDark},
    {"notice_fields", kNature, "||", ui::kText},
    {"notice_fuel", kInfo, "F", ui::kText},
    {"notice_snow", kSnow, "*", ui::kTextDark},
    {"notice_rain", kInfo, "''", ui::kText},
    {"notice_traffic", kWarning, "!!", ui::kTextDark},
    {"notice_parking", kInfo, "P", ui::kText},
    {"notice_angry_cow", kDanger, ">:(", ui::kText},
    {"notice_angry_goat", kDanger, ">:(", ui::kText},
    {"notice_happy_cow", kNature, ":)", ui::kText},
    {"notice_happy_goat", kNature, ":)", ui::kText},
}};
constexpr std::array<const char*, 4> kArrows{"arrow_left", "arrow_right", "arrow_straight", "arrow_wrong_way"};

// Everything on the screen is a box: the arrows are a shaft and a head of steps.
Image* Bar(GameObject* parent, const char* name, Vector2 centre, Vector2 size, Color c) {
    Image* bar = ui::AddImage(parent, name, Centre(centre, size), c);
    bar->set_sprite({"square", size});
    return bar;
}

// An arrow pointing along `dir` (unit, on the screen: x right, y up).
void ArrowPart(GameObject* part, Vector2 dir) {
    const Vector2 side{-dir.y, dir.x};
    auto box = [&](float along, float across, float length, float width) {
        Vector2 at = dir * along + side * across;
        Vector2 size{std::abs(dir.x * length + side.x * width), std::abs(dir.y * length + side.y * width)};
        Bar(part, "Step", at, size, kArrow);
    };
    box(-12, 0, 36, 14);  // the shaft
    for (int i = 0; i < 5; ++i) box(8.0f + 5.0f * static_cast<float>(i), 0, 6, 50.0f - 10.0f * static_cast<float>(i));
}

void WrongWayPart(GameObject* part) {
    ui::AddImage(part, "Circle", Centre({}, {70, 70}), kDanger)->set_sprite({"circle", {70, 70}});
    Bar(part, "Bar", {}, {46, 12}, ui::kText);
}

GameObject* Part(GameObject* picture, const char* name) {
    return ui::AddElement(picture, name, Centre({}, {kPicture, kPicture}), false);
}

// A picture element drawn only by its parts (its own colour is clear).
Image* Picture(GameObject* panel, const char* name) {
    Image* picture = ui::AddImage(panel, name, At({0, 0.5f}, {8, 0}, {kPicture, kPicture}), {0, 0, 0, 0});
    picture->set_enabled(false);
    picture->gameObject()->AddComponent<SpriteChoice>();
    return picture;
}

void BuildNotice(GameObject* screen, RoadPanels& out) {
    GameObject* panel = ui::AddToast(screen, "RoadNotice", At({0, 1}, {kEdge, -kNoticeTop}, kNoticeSize));
    out.noticeShown = panel;
    out.noticePicture = Picture(panel, "nodtificationimage");
    for (const Sign& s : kSigns) {
        GameObject* part = Part(out.noticePicture->gameObject(), s.picture);
        ui::AddImage(part, "Plate", ui::Fill(), s.plate);
        ui::AddText(part, "Mark", s.mark, ui::Fill(4), {34, s.ink});
    }
    out.noticeText = ui::AddText(panel, "notificationtext", "", At({0, 0.5f}, {104, 0}, {250, 90}),
                                 {24, ui::kText, TextAnchor::MiddleLeft});
}

void BuildArrow(Assembly& a, GameObject* screen, RoadPanels& out) {
    GameObject* panel = ui::AddElement(screen, "RoadArrow", At({0.5f, 1}, {0, -kArrowTop}, kArrowSize));
    // The tile behind the arrow is the picture itself: it goes when the arrow goes.
    Image* picture = ui::AddImage(panel, "arrows", ui::Fill(), ui::kPanel);
    picture->set_enabled(false);
    picture->gameObject()->AddComponent<SpriteChoice>();
    const Vector2 dirs[] = {{-1, 0}, {1, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        GameObject* part = ui::AddElement(picture->gameObject(), kArrows[i], At({0, 0.5f}, {8, 0}, {kPicture, kPicture}), false);
        ArrowPart(part, dirs[i]);
    }
    WrongWayPart(ui::AddElement(picture->gameObject(), kArrows[3], At({0, 0.5f}, {8, 0}, {kPicture, kPicture}), false));
    out.arrowPicture = picture;
    out.arrowText = ui::AddText(panel, "textturn", "", At({0, 0.5f}, {100, 0}, {232, 80}),
                                {30, ui::kGold, TextAnchor::MiddleLeft});
    out.voice = a.Obj("RoadVoice")->AddComponent<AudioSource>();
}

void BuildBarrierCount(GameObject* screen, RoadPanels& out) {
    GameObject* held = ui::AddToast(screen, "continuebuttonAA", At({1, 0}, {-kEdge, 40}, {340, 170}));
    ui::AddText(held, "Title", "Animals crossing - wait", At({0.5f, 1}, {0, -10}, {320, 44}), ui::kBody);
    out.countdown = ui::AddText(held, "isnumber", "", At({0.5f, 0}, {0, 8}, {200, 100}), ui::kCount);
    out.held = held;
}

}  // namespace

std::string_view NoticePicture(int index) {
    return index >= 0 && index < static_cast<int>(kSigns.size()) ? kSigns[static_cast<size_t>(index)].picture : "";
}

std::string_view ArrowPicture(int index) {
    return index >= 0 && index < static_cast<int>(kArrows.size()) ? kArrows[static_cast<size_t>(index)] : "";
}

RoadPanels BuildRoadPanels(Assembly& a) {
    RoadPanels out;
    GameObject* screen = ui::AddElement(a.canvas, "RoadPanels", ui::Fill());
    screen->AddComponent<CanvasGroup>()->set_blocksRaycasts(false);
    screen->AddComponent<BannerRoom>();
    // Drawn with the HUD and the controls, under every panel and window.
    if (GameObject* controls = a.game->AllControls.get())
        screen->transform()->SetSiblingIndex(controls->transform()->GetSiblingIndex() + 1);
    BuildNotice(screen, out);
    BuildArrow(a, screen, out);
    BuildBarrierCount(screen, out);
    return out;
}

}  // namespace fh::content::level::detail
