/*
 * Shows a road notice while the player is in a zone and retires the zone afterwards.
 * OnTriggerEnter asks Chosen for the first table row whose flag is set and puts that row's picture
 * and text on the panel. OnTriggerExit schedules ArroowHide, which clears the panel and
 * deactivates the zone's own object. The flags are expected from the scene, as nothing here sets
 * them.
 */
#include "story/NotificationGame.h"

#include <string>

#include "common/Placement.h"
#include "level/DesignerArrays.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "story/RoadPlayer.h"

namespace fh {

namespace {
using N = NotificationGame;
// The angry goat, declared last, is tested before the happy cow and goat.
const std::array<N::Notice, N::kNoticeCount> kNotices{{
    {"isAnimalsarea", &N::isAnimalsarea, 0, "Animals Area Becarefull"},
    {"Isreducedspeed", &N::Isreducedspeed, 1, "Sharp Turn Ahead"},
    {"Issaveanimals", &N::Issaveanimals, 2, "Save The Animal Zoo Area"},
    {"helliareaahead", &N::helliareaahead, 3, "Hilli area ahead"},
    {"theifareaahead", &N::theifareaahead, 4, "theif area ahead"},
    {"landslidingarea", &N::landslidingarea, 5, "land sliding area"},
    {"checkpostahead", &N::checkpostahead, 6, "check post ahead"},
    {"bumpyroadahead", &N::bumpyroadahead, 7, "bumpy road ahead"},
    {"constructionarea", &N::constructionarea, 8, "construction area ahead"},
    {"farmerfieldsahead", &N::farmerfieldsahead, 9, "farmerfields ahead"},
    {"pertolpumpahead", &N::pertolpumpahead, 10, "pertol pump ahead"},
    {"snowarea", &N::snowarea, 11, "snow area ahead"},
    {"rainarea", &N::rainarea, 12, "rain area ahead"},
    {"trafficahead", &N::trafficahead, 13, "traffic ahead"},
    {"parkingarea", &N::parkingarea, 14, "parking area"},
    {"aungrymoodcow", &N::aungrymoodcow, 15, "You gone a kill me"},
    {"aungrymoodgoat", &N::aungrymoodgoat, 16, "You gone a kill me"},
    {"happymoodcow", &N::happymoodcow, 17, "You Save me "},
    {"happymoodgoat", &N::happymoodgoat, 18, "You Save me "},
}};
}  // namespace

// The table is static and constant, so the reference stays valid for the whole run.
const std::array<NotificationGame::Notice, NotificationGame::kNoticeCount>& NotificationGame::Notices() {
    return kNotices;
}

NotificationGame::NotificationGame() {
    Operation("ArroowHide", [this] { ArroowHide(); });
    Operation("Objectactive", [this] { Objectactive(); });
}

// With Isreducedspeed and snowarea both set, row 1 is met before row 11 and "Sharp Turn Ahead" is
// shown. The table must fill all kNoticeCount rows: a row left out would be zero-filled, and its
// null flag pointer would be read here.
const NotificationGame::Notice* NotificationGame::Chosen() const {
    for (const Notice& n : kNotices)
        if (this->*n.flag) return &n;
    return nullptr;
}

void NotificationGame::OnTriggerEnter(Collider& other) {
    if (!RoadPlayer::Is(other)) return;
    // Shown before the flags are tested, so a zone with no flag set still shows this object but
    // leaves the panel's picture and text alone.
    Place::Show(isactivee, true);
    const Notice* notice = Chosen();
    if (!notice) return;
    if (Image* picture = nodtificationimage.get()) {
        // Needed on each entry, because ArroowHide switches the picture off. With 10 pictures in
        // the list, index 9 is still shown and index 10 is reported.
        picture->set_enabled(true);
        // A short picture list is a content error: the text still shows.
        if (notice->picture < static_cast<int>(spritesnotifications.size()))
            picture->set_sprite(spritesnotifications[static_cast<size_t>(notice->picture)]);
        else
            ReportMissingEntry(*this, "NotificationGame.spritesnotifications", notice->picture,
                               spritesnotifications.size());
    }
    if (Text* text = notificationtext.get()) text->set_text(std::string(notice->text));
}

void NotificationGame::OnTriggerExit(Collider& other) {
    if (!RoadPlayer::Is(other)) return;
    // The delay runs from leaving, not from entering, so the notice stays up however long the
    // player remains in the zone.
    Invoke("ArroowHide", kHideDelay);
}

void NotificationGame::ArroowHide() {
    if (Image* picture = nodtificationimage.get()) picture->set_enabled(false);
    if (Text* text = notificationtext.get()) text->set_text("");
    Place::Show(isactivee, false);
    // Last, once the panel is cleared: an inactive object gets no more trigger events, which is
    // what makes the notice a single one.
    gameObject()->SetActive(false);
}

// Leaves the picture, the text and the zone itself as they are, unlike ArroowHide.
void NotificationGame::Objectactive() { Place::Show(isactivee, false); }

}  // namespace fh
