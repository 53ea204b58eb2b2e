/*
 * On each enable, switches from the dialogue and job screens to the call screen and fills in the
 * caller's words.
 */
#include "content/level/PhoneRing.h"

#include "common/Placement.h"
#include "level/QuestManager.h"

namespace fh::content::level {

void PhoneRing::OnEnable() {
    Place::Show(DialogueScreen, false);
    Place::Show(JobScreen, false);
    Place::Show(CallScreen, true);
    QuestManager* quests = QuestManager::Instance();
    const JobStats* job = quests ? quests->Quest() : nullptr;
    // Without a quest the text is emptied, so an earlier call's words do not linger.
    if (Text* words = CallerWords.get()) words->set_text(job ? job->QuestDescription : "");
}

}  // namespace fh::content::level
