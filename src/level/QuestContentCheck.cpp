#include "level/QuestContentCheck.h"

#include <cstddef>
#include <string>
#include <vector>

#include "level/DesignerArrays.h"
#include "level/GameManager.h"
#include "level/JobStats.h"
#include "level/QuestManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh::QuestContent {

namespace {

constexpr std::size_t kCameraShots = 3;
constexpr int kLastQuestWithOwnTruck = 10;
constexpr int kLastQuestWithContinueButton = 8;

std::string QuestLabel(int quest, const JobStats& job) {
    return "quest " + std::to_string(quest) + " (" + job.HierarchyPath() + ")";
}

// One fault: "<owner>: <field>[<index>] is missing (<n> entries) for quest 3 (<record>)".
int Report(const Component& owner, const std::string& field, long long index, std::size_t size, int quest,
           const JobStats& job) {
    Debug::LogError(owner.HierarchyPath() + ": " + field + "[" + std::to_string(index) + "] is missing (" +
                    std::to_string(size) + " entries) for " + QuestLabel(quest, job));
    return 1;
}

int CheckIndex(const Component& owner, const std::string& field, long long index, std::size_t size, int quest,
               const JobStats& job) {
    if (index >= 0 && index < static_cast<long long>(size)) return 0;
    return Report(owner, field, index, size, quest, job);
}

// A quest whose record carries camera shots plays the intro: it needs all three
// shots, their times and a subtitle. A record without any shot has no intro.
int CheckIntro(int quest, const JobStats& job) {
    bool hasIntro = !job.CutscenePoints.empty() || !job.CutsceneTimes.empty() || !job.CameraTraversalTime.empty();
    if (!hasIntro) return 0;
    int faults = 0;
    faults += CheckIndex(job, "JobStats.CutscenePoints", kCameraShots - 1, job.CutscenePoints.size(), quest, job);
    faults += CheckIndex(job, "JobStats.CutsceneTimes", kCameraShots - 1, job.CutsceneTimes.size(), quest, job);
    faults += CheckIndex(job, "JobStats.CameraTraversalTime", kCameraShots - 1, job.CameraTraversalTime.size(), quest,
                         job);
    faults += CheckIndex(job, "JobStats.CutsceneSubtitle", 0, job.CutsceneSubtitle.size(), quest, job);
    faults += CheckIndex(job, "JobStats.CutsceneObjects", 0, job.CutsceneObjects.size(), quest, job);
    return faults;
}

int CheckDialogue(int quest, const JobStats& job) {
    if (job.NumberOfDialogs <= 0) return 0;
    return CheckIndex(job, "JobStats.DialogStrings", job.NumberOfDialogs - 1, job.DialogStrings.size(), quest, job);
}

template <class Fn>
int ForEachQuest(const QuestManager& quests, Fn fn) {
    int faults = 0;
    for (std::size_t i = 0; i < quests.Jobs.size(); ++i) {
        const JobStats* job = quests.Jobs[i].get();
        if (job) faults += fn(static_cast<int>(i), *job);
    }
    return faults;
}

int CheckUnsetRecords(const QuestManager& quests) {
    int faults = 0;
    for (std::size_t i = 0; i < quests.Jobs.size(); ++i) {
        if (quests.Jobs[i]) continue;
        Debug::LogError(quests.HierarchyPath() + ": QuestManager.Jobs[" + std::to_string(i) + "] is not set");
        ++faults;
    }
    return faults;
}

// The completion panel of quests above 8 shows homee[0] and hides homee[1].
int CheckEndOfSequenceControls(const QuestManager& quests) {
    const std::size_t firstQuestWithout = kLastQuestWithContinueButton + 1;
    if (quests.Jobs.size() <= firstQuestWithout || quests.homee.size() >= 2) return 0;
    const JobStats* job = quests.Jobs[firstQuestWithout].get();
    if (!job) return 0;
    return Report(quests, "QuestManager.homee", 1, quests.homee.size(), static_cast<int>(firstQuestWithout), *job);
}

}  // namespace

int CheckQuestManager(const QuestManager& quests) {
    if (quests.Jobs.empty()) {
        Debug::LogError(quests.HierarchyPath() + ": QuestManager.Jobs is empty; no quest can be played");
        return 1;
    }
    int faults = CheckUnsetRecords(quests);
    faults += ForEachQuest(quests, [&](int quest, const JobStats& job) {
        int f = CheckIndex(quests, "QuestManager.AnimalDecoys", job.AnimalType, quests.AnimalDecoys.size(), quest, job);
        f += CheckIntro(quest, job);
        f += CheckDialogue(quest, job);
        return f;
    });
    return faults + CheckEndOfSequenceControls(quests);
}

int CheckGameController(const QuestManager& quests, const GameManager& game) {
    return ForEachQuest(quests, [&](int quest, const JobStats& job) {
        int f = CheckIndex(game, "GameManager.AnimalDecoys", job.AnimalType, game.AnimalDecoys.size(), quest, job);
        bool ownTruck = job.QuestCharacter == 0 && quest <= kLastQuestWithOwnTruck;
        if (ownTruck) f += CheckIndex(game, "GameManager.Levelstart", quest, game.Levelstart.size(), quest, job);
        return f;
    });
}

}  // namespace fh::QuestContent
