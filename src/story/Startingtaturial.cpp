#include "story/Startingtaturial.h"

#include "common/Placement.h"
#include "level/DesignerArrays.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace fh {

Startingtaturial::Startingtaturial() { Operation("StartTour", [this] { StartTour(); }); }

void Startingtaturial::StartTour() { StartCoroutine(AllDAILOG()); }

Sequence Startingtaturial::AllDAILOG() {
    Debug::Log("sss" + std::to_string(index));
    if (index >= kLastShot) {
        StopAllCoroutines();
        Place::Show(taturioal, false);
        Place::Show(Gmeplay, true);
        co_return;
    }
    co_await Wait(kShotSeconds);
    ++index;
    // The next run's first steps come now: on the last shot that run ends the
    // tour before this one shows the shot.
    StartCoroutine(AllDAILOG());
    ShowShot();
}

// Earlier cameras stay on: each shot adds its own.
void Startingtaturial::ShowShot() {
    Place::Show(EntryAt(CAM, index, *this, "Startingtaturial.CAM"), true);
    Place::Show(CutsceneSubtitleBox, true);
    const std::string* caption = ItemAt(CutsceneSubtitle, index, *this, "Startingtaturial.CutsceneSubtitle");
    Text* text = CutsceneSubtitleText.get();
    if (caption && text) text->set_text(*caption);
}

}  // namespace fh
