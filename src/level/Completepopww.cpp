/*
 * Marks completion on the game manager when the panel opens, then runs a short count and reveals
 * the way onward. The quest number decides whether that is the continue button or the quest
 * manager's own controls.
 */
#include "level/Completepopww.h"

#include "common/Placement.h"
#include "level/CountSequence.h"
#include "level/DesignerArrays.h"
#include "level/GameManager.h"
#include "level/QuestManager.h"

namespace fh {

namespace {
constexpr int kLastQuestWithContinueButton = 8;
}  // namespace

void Completepopww::OnEnable() {
    if (GameManager* game = GameManager::Instance()) {
        game->iscompleteonetime = true;
        game->iscompleteonetimeCC = true;
    }
    StartCoroutine(Count());
}

void Completepopww::OnDisable() { Place::Show(continuebutton, false); }

Sequence Completepopww::Count() {
    // A wait of 0 lasts one frame, so the first wait and the four after the digits make five
    // frames.
    co_await CountDown(isnumber, CountWaits{0, {0, 0, 0, 0}});
    if (Text* t = isnumber.get()) t->set_text("");
    ShowControls();
}

void Completepopww::ShowControls() {
    QuestManager* quests = QuestManager::Instance();
    // Quest 8 still gets the continue button and quest 9 does not; without a quest manager the
    // button is the fallback.
    if (!quests || quests->CurrentQuest <= kLastQuestWithContinueButton) {
        Place::Show(continuebutton, true);
        return;
    }
    Place::Show(EntryAt(quests->homee, 0, *quests, "QuestManager.homee"), true);
    Place::Show(EntryAt(quests->homee, 1, *quests, "QuestManager.homee"), false);
}

}  // namespace fh
