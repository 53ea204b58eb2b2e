/*
 * Keeps the current quest intro in a Registration and passes the reset on to it, so a caller needs
 * neither the implementing object nor a check that one exists.
 */
#include "level/QuestIntro.h"

#include "platform/core/Link.h"
#include "platform/core/Registration.h"
#include "platform/core/Log.h"

namespace fh::QuestIntro {

void Register(Object& owner, IQuestIntro& intro) { Registration<IQuestIntro>::Register(owner, intro); }

void Unregister(const IQuestIntro& intro) { Registration<IQuestIntro>::Unregister(intro); }

IQuestIntro* Instance() { return Registration<IQuestIntro>::Get(); }

void ResetQuestData() {
    if (IQuestIntro* intro = Instance()) {
        intro->ResetQuestData();
        return;
    }
    Trace::Emit("level", "ResetQuestData: no quest intro, nothing reset");
}

}  // namespace fh::QuestIntro
