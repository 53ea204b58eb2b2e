/*
 * Counts a shown prize up to the stored job prize, one step a frame, once the shared game-over
 * flag is set. Each Update writes the texts first, then reads the keys, then runs the result step,
 * so a count changed by that step shows a frame later. The time is the exception, since GameOver
 * writes it itself.
 */
#include "level/SCOREMANAGER.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "common/Placement.h"
#include "level/QuestManager.h"
#include "platform/core/Math.h"
#include "platform/core/ProcessWide.h"
#include "platform/input/Input.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

ProcessWide<bool>& GameOverSlot() {
    static ProcessWide<bool> slot{false};
    return slot;
}

std::string FormatCount(int value) { return fmt::format("{}", value); }
std::string FormatJob(int value) { return fmt::format("JOB {:02d}", value); }

int CurrentQuestNumber() {
    QuestManager* quests = QuestManager::Instance();
    return quests ? quests->CurrentQuest : 0;
}

}  // namespace

bool& SCOREMANAGER::gameOver() { return GameOverSlot().get(); }

int SCOREMANAGER::AllowanceOf(int quest) {
    switch (quest) {
        case 0: case 3: return 300;
        case 1: case 4: return 500;
        case 2: case 5: return 900;
        default: return 250;
    }
}

// The split is by hundreds, not sixties: 250 gives 02:50. A negative time is shown as 00:00.
std::string SCOREMANAGER::FormatAllowance(int time) {
    int shown = std::max(time, 0);
    return fmt::format("{0:02d}:{1:02d}", shown / 100, shown % 100);
}

void SCOREMANAGER::Update() {
    Show();
    if (Input::GetKeyDown(KeyCode::Space) && !gameOver()) scores = Mathf::SaturatingAdd(scores, scoreValue);
    if (Input::GetKeyDown(KeyCode::Escape)) gameOver() = true;
    if (gameOver()) GameOver();
}

void SCOREMANAGER::ShowNumber(const Ref<Text>& text, Shown& shown, int value, std::string (*format)(int)) {
    Text* t = text.get();
    if (!t) return;
    // The text's id is compared too, so another text put in the field is written even when the
    // number is unchanged.
    if (shown.textId == t->GetInstanceID() && shown.value == value) return;
    t->set_text(format(value));
    shown = Shown{t->GetInstanceID(), value};
}

void SCOREMANAGER::Show() {
    ShowNumber(SCoreVAlue, shownScore_, scores, FormatCount);
    ShowNumber(endSCoreVAlue, shownEnd_, endscores, FormatCount);
    ShowNumber(levelstext, shownLevel_, levels, FormatJob);
}

void SCOREMANAGER::GameOver() {
    // Read again each frame, so a prize booked after the flag was set still becomes the target.
    scores = keys::JobPrizeMoney.Get();
    int quest = CurrentQuestNumber();
    Time = AllowanceOf(quest);
    ShowNumber(Timetext, shownTime_, Time, FormatAllowance);
    levels = quest;
    // Tested before adding: from 0 to a prize of 100 in steps of 25, four frames add and the fifth
    // shows the button.
    if (scores <= endscores) {
        Place::Show(continuebutton, true);
        return;
    }
    endscores = Mathf::SaturatingAdd(endscores, growthrate);
}

}  // namespace fh
