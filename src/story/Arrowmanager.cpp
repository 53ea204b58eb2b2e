/*
 * Shows and speaks a turn hint when the road player enters the trigger. Entering picks a Direction
 * from the flags, plays its clip, and sets the arrow sprite and text; leaving schedules
 * ArroowHide, which clears the hint after kHideDelay. The clip, sprite and text are all chosen by
 * the same table row, and a missing image, text or audio source skips just its own part.
 */
#include "story/Arrowmanager.h"

#include <string>

#include "level/DesignerArrays.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "story/RoadPlayer.h"

namespace fh {

namespace {
using A = Arrowmanager;
// Order matters: Chosen takes the first row whose flag is set, so with IsLeft and IsRight both
// true the hint is Turn Left. The third member indexes both soundsarrows and spritesarrows, whose
// entries must follow this order.
const std::array<A::Direction, A::kArrowCount> kDirections{{
    {"IsLeft", &A::IsLeft, 0, "Turn Left"},
    {"IsRight", &A::IsRight, 1, "Turn Right"},
    {"Isstraight", &A::Isstraight, 2, "Move Straight"},
    {"Iswrongtrurn", &A::Iswrongtrurn, 3, "Wrong Way"},
}};
}  // namespace

const std::array<Arrowmanager::Direction, Arrowmanager::kArrowCount>& Arrowmanager::Directions() {
    return kDirections;
}

Arrowmanager::Arrowmanager() { Operation("ArroowHide", [this] { ArroowHide(); }); }

const Arrowmanager::Direction* Arrowmanager::Chosen() const {
    for (const Direction& d : kDirections)
        if (this->*d.flag) return &d;
    return nullptr;
}

// A clip still playing is neither cut short nor followed by this one.
void Arrowmanager::PlayClip(int index) {
    AudioSource* source = arrowaudiosource.get();
    if (!source || source->isPlaying()) return;
    if (index >= static_cast<int>(soundsarrows.size())) {
        ReportMissingEntry(*this, "Arrowmanager.soundsarrows", index, soundsarrows.size());
        return;
    }
    source->set_clip(soundsarrows[static_cast<size_t>(index)]);
    source->Play();
}

void Arrowmanager::OnTriggerEnter(Collider& other) {
    if (!RoadPlayer::Is(other)) return;
    const Direction* direction = Chosen();
    // With no flag set, the sound, arrow and text stay as they are.
    if (!direction) return;
    PlayClip(direction->index);
    if (Image* arrow = arrows.get()) {
        arrow->set_enabled(true);
        if (direction->index < static_cast<int>(spritesarrows.size()))
            arrow->set_sprite(spritesarrows[static_cast<size_t>(direction->index)]);
        else
            ReportMissingEntry(*this, "Arrowmanager.spritesarrows", direction->index, spritesarrows.size());
    }
    if (Text* text = textturn.get()) text->set_text(std::string(direction->text));
}

void Arrowmanager::OnTriggerExit(Collider& other) {
    if (!RoadPlayer::Is(other)) return;
    Invoke("ArroowHide", kHideDelay);
}

void Arrowmanager::ArroowHide() {
    if (Image* arrow = arrows.get()) arrow->set_enabled(false);
    if (Text* text = textturn.get()) text->set_text("");
}

}  // namespace fh
