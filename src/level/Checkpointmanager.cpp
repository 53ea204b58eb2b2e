#include "level/Checkpointmanager.h"

#include <string>

#include "common/Placement.h"
#include "level/QuestManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace fh {

namespace {
// The step the first quest does not pass, and the one the chain ends at.
constexpr int kFirstQuestStop = 2;
constexpr int kChainEnd = 6;
constexpr int kLastMovingStep = 8;
}  // namespace

Checkpointmanager* Checkpointmanager::Instance() { return Registration<Checkpointmanager>::Get(); }

void Checkpointmanager::Awake() { Registration<Checkpointmanager>::Register(*this, *this); }

void Checkpointmanager::cgkpoitckh() {
    if (CurrentCP < 0 || CurrentCP == kChainEnd || CurrentCP > kLastMovingStep) return;
    if (CurrentCP == kFirstQuestStop) {
        QuestManager* quests = QuestManager::Instance();
        if (!quests) {
            Debug::LogWarning(HierarchyPath() + ": Checkpointmanager has no quest manager; the chain waits at " +
                              std::to_string(CurrentCP));
            return;
        }
        if (quests->CurrentQuest == 0) return;
    }
    MoveOn();
}

// The step is taken only when the chain has both checkpoints it names: a short
// chain stays where it is rather than count on to checkpoints that are not there.
void Checkpointmanager::MoveOn() {
    const int from = CurrentCP;
    const int to = from + 1;
    if (to >= static_cast<int>(ckharray.size())) {
        Debug::LogWarning(HierarchyPath() + ": Checkpointmanager.ckharray has " + std::to_string(ckharray.size()) +
                          " entries; step " + std::to_string(from) + " needs entry " + std::to_string(to));
        return;
    }
    CurrentCP = to;
    Place::Show(ckharray[static_cast<std::size_t>(to)], true);
    Place::Show(ckharray[static_cast<std::size_t>(from)], false);
}

}  // namespace fh
