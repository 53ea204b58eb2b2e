#include "content/menu/MenuMotion.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "common/MoveContent.h"
#include "common/TestTIME.h"
#include "common/moveAnimation.h"
#include "content/menu/MenuParts.h"
#include "menu/MainMenuController.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace fh::content::menu::detail {

namespace {

using ui::At;

constexpr const char* kTickerNews = "Farm news: the vet pays double for calves today";
constexpr float kTickerHeight = 43;
constexpr float kTickerSpeed = 150;
// From the band's right end to past its left end on the widest screen, the whole
// text included, before the news starts over at the right.
constexpr float kTickerTravel = 2000;

constexpr double kTaglineSeconds = 4;
constexpr std::array<const char*, 3> kTaglines = {"The farm's animals need a ride", "Trucks, a big rig, a helicopter",
                                                   "Every job pays in coins"};

// A band across the bottom of the loading screen. The header, its end and its
// restart hang from the band's right end alike: the header starts there, its text
// running off to the right, and scrolls left.
void NewsTicker(MenuBuild& b) {
    GameObject* loader = b.menu->Loader.get();
    if (!loader) {
        b.faults.push_back("menu: no loading screen for the news ticker");
        return;
    }
    const ui::Box bandBox{{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, kTickerHeight + 8}};
    GameObject* band = ui::AddImage(loader, "NewsTicker", bandBox, ui::kTrack)->gameObject();
    const float textWidth = moveAnimation::kUnitsPerCharacter * static_cast<float>(moveAnimation::CharacterCount(kTickerNews));
    auto hang = [band](const char* name, float x, Vector2 pivot) {
        GameObject* go = ui::AddElement(band, name, At({1, 0.5f}, {x, 0}, {0, kTickerHeight}));
        go->GetComponent<RectTransform>()->set_pivot(pivot);
        return go;
    };
    GameObject* end = hang("TickerEnd", -kTickerTravel, {0, 0.5f});
    GameObject* restart = hang("TickerStart", 0, {0, 0.5f});
    // Starts with the whole text in sight, so the first thing read is the news.
    GameObject* header = hang("Header", -textWidth, {0, 0.5f});
    Text* text = ui::AddText(header, moveAnimation::kTextObjectName, kTickerNews,
                             At({0, 0.5f}, {0, 0}, {textWidth, kTickerHeight}), {20, ui::kGold, TextAnchor::MiddleLeft});
    auto* ticker = header->AddComponent<moveAnimation>();
    ticker->headerText = text;
    ticker->target1 = end->transform();
    ticker->target2 = restart->transform();
    ticker->speed = kTickerSpeed;
    ticker->height = kTickerHeight;
}

// A slider over the animal gallery's list: its middle leaves the list where the
// gallery put it, and dragging it slides the list the other way, as far as half
// its width, to bring either end into reach on a narrow screen.
void AnimalListSlider(MenuBuild& b) {
    GameObject* window = b.animalsWindow.get();
    GameObject* list = b.menu->animalsa.get();
    if (!window || !list) {
        b.faults.push_back("menu: no animal list for its slider");
        return;
    }
    auto* pane = list->AddComponent<MoveContent>();
    const float reach = list->GetComponent<RectTransform>()->sizeDelta().x / 2;
    GameObject* go = ui::AddElement(window, "AnimalListSlider", At({0.5f, 0}, {0, 256}, {420, 24}));
    auto* slider = go->AddComponent<Slider>();
    slider->set_minValue(-reach);
    slider->set_maxValue(reach);
    slider->SetValueWithoutNotify(0);
    // The pane is told how far the slider went since the last change.
    auto last = std::make_shared<float>(0.0f);
    Ref<MoveContent> mover(pane);
    slider->AddListener([mover, last](float value) {
        const float moved = value - std::exchange(*last, value);
        if (MoveContent* m = mover.get()) m->MoveContentPane(-moved);
    });
}

// The tagline under the logo steps through its lines; hiding the main menu
// rewinds the lines, so the menu always greets with the first.
void TaglineCycle(MenuBuild& b) {
    GameObject* window = b.menu->MainMenuWindow.get();
    Transform* plate = window ? window->transform()->Find("LogoPlate") : nullptr;
    Transform* tagline = plate ? plate->Find("Tagline") : nullptr;
    if (!tagline) {
        b.faults.push_back("menu: no tagline under the logo to step through");
        return;
    }
    auto* lines = plate->gameObject()->AddComponent<PlayableDirector>();
    lines->set_duration(kTaglineSeconds * static_cast<double>(kTaglines.size()));
    lines->set_wrapMode(PlayableDirector::WrapMode::Loop);
    lines->set_playOnAwake(true);
    Ref<Text> text(tagline->gameObject()->GetComponent<Text>());
    for (std::size_t i = 0; i < kTaglines.size(); ++i) {
        const std::string signal = "tagline" + std::to_string(i);
        lines->AddSignal(kTaglineSeconds * static_cast<double>(i), signal);
        lines->BindSignal(signal, [text, line = std::string(kTaglines[i])] {
            if (Text* t = text.get()) t->set_text(line);
        });
    }
    plate->gameObject()->AddComponent<TestTIME>()->playableDirector = lines;
}

}  // namespace

void BuildMotion(MenuBuild& b) {
    NewsTicker(b);
    AnimalListSlider(b);
    TaglineCycle(b);
}

}  // namespace fh::content::menu::detail
