#include "level/BUttonpopup.h"

#include "common/Placement.h"
#include "level/CountSequence.h"
#include "level/QuestManager.h"

namespace fh {

void BUttonpopup::OnEnable() { StartCoroutine(Count()); }

void BUttonpopup::OnDisable() { Place::Show(continuebutton, false); }

Sequence BUttonpopup::Count() {
    co_await CountDown(isnumber, CountWaits{0, {0, 1, 1, 1}});
    if (Text* t = isnumber.get()) t->set_text("");
    Place::Show(continuebutton, true);
    // On the work-shop panel itself this hides the continue control again.
    if (QuestManager* quests = QuestManager::Instance()) Place::Show(quests->pickuppanneltypershop, false);
}

}  // namespace fh
