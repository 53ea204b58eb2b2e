/*
 * Compares the quest list with the arrays that quests index into, logging one error line per fault
 * and returning the number of faults. The public checks walk the quest records, and small helpers
 * each test one rule and return 0 or 1, or a sum of these, which the callers add up. Nothing is
 * changed in the objects checked. A quest's number is its position in the list, counted from 0.
 */
#include "level/QuestContentCheck.h"

#include <cstddef>
#include <string>
#include <vector>

#include "level/Coindestroy.h"
#include "level/DesignerArrays.h"
#include "level/GameManager.h"
#include "level/JobStats.h"
#include "level/QuestManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh::QuestContent {

namespace {

using Lines = std::vector<std::string>*;

constexpr std::size_t kCameraShots = 3;
// Splits the quests in CheckSceneEnds: quest 10 still needs both counting volumes, while quest 11
// needs a pick-up cutscene instead.
constexpr int kLastQuestWithLoadingScene = 10;
constexpr int kEndMark = 3;
constexpr int kLastQuestWithOwnTruck = 10;
constexpr int kLastQuestWithContinueButton = 8;

std::string QuestLabel(int quest, const JobStats& job) {
    return "quest " + std::to_string(quest) + " (" + job.HierarchyPath() + ")";
}

// Returns 1 so that callers can add the result straight to their count. The line is logged in
// every case and also stored when the caller passed a list.
int Fault(const std::string& line, Lines lines) {
    Debug::LogError(line);
    if (lines) lines->push_back(line);
    return 1;
}

// One fault: "<owner>: <field>[<index>] is missing (<n> entries) for quest 3 (<record>)".
int Report(const Component& owner, const std::string& field, long long index, std::size_t size, int quest,
           const JobStats& job, Lines lines) {
    return Fault(owner.HierarchyPath() + ": " + field + "[" + std::to_string(index) + "] is missing (" +
                     std::to_string(size) + " entries) for " + QuestLabel(quest, job),
                 lines);
}

// The index is signed and wide so that a negative value from a record arrives here as it is and is
// reported. With 4 entries, indexes 0 to 3 pass, while -1 and 4 each count as one fault.
int CheckIndex(const Component& owner, const std::string& field, long long index, std::size_t size, int quest,
               const JobStats& job, Lines lines) {
    if (index >= 0 && index < static_cast<long long>(size)) return 0;
    return Report(owner, field, index, size, quest, job, lines);
}

// A quest whose record carries camera shots plays the intro: it needs all three
// shots, their times and a subtitle. A record without any shot has no intro.
int CheckIntro(int quest, const JobStats& job, Lines lines) {
    // One filled list of the three is enough to count as an intro. Subtitles or cutscene objects
    // alone do not, so a record with only those is skipped.
    bool hasIntro = !job.CutscenePoints.empty() || !job.CutsceneTimes.empty() || !job.CameraTraversalTime.empty();
    if (!hasIntro) return 0;
    int faults = 0;
    // Testing the highest index covers the lower ones: a list of 3 passes at index 2, a list of 2
    // gives one fault, not one per absent shot.
    faults += CheckIndex(job, "JobStats.CutscenePoints", kCameraShots - 1, job.CutscenePoints.size(), quest, job, lines);
    faults += CheckIndex(job, "JobStats.CutsceneTimes", kCameraShots - 1, job.CutsceneTimes.size(), quest, job, lines);
    faults += CheckIndex(job, "JobStats.CameraTraversalTime", kCameraShots - 1, job.CameraTraversalTime.size(), quest,
                         job, lines);
    faults += CheckIndex(job, "JobStats.CutsceneSubtitle", 0, job.CutsceneSubtitle.size(), quest, job, lines);
    faults += CheckIndex(job, "JobStats.CutsceneObjects", 0, job.CutsceneObjects.size(), quest, job, lines);
    return faults;
}

int CheckDialogue(int quest, const JobStats& job, Lines lines) {
    // Zero or fewer dialogue lines need no strings. Otherwise only the last index is tested, so a
    // count of 4 needs DialogStrings[3].
    if (job.NumberOfDialogs <= 0) return 0;
    return CheckIndex(job, "JobStats.DialogStrings", job.NumberOfDialogs - 1, job.DialogStrings.size(), quest, job,
                      lines);
}

// Adds up what fn returns for each quest. Unset records are passed over, since fn takes a
// reference; CheckUnsetRecords counts those separately.
template <class Fn>
int ForEachQuest(const QuestManager& quests, Fn fn) {
    int faults = 0;
    for (std::size_t i = 0; i < quests.Jobs.size(); ++i) {
        const JobStats* job = quests.Jobs[i].get();
        if (job) faults += fn(static_cast<int>(i), *job);
    }
    return faults;
}

int CheckUnsetRecords(const QuestManager& quests, Lines lines) {
    int faults = 0;
    for (std::size_t i = 0; i < quests.Jobs.size(); ++i) {
        if (quests.Jobs[i]) continue;
        faults += Fault(quests.HierarchyPath() + ": QuestManager.Jobs[" + std::to_string(i) + "] is not set", lines);
    }
    return faults;
}

// The completion panel of quests above 8 shows homee[0] and hides homee[1].
int CheckEndOfSequenceControls(const QuestManager& quests, Lines lines) {
    // Quest 9 is the first above the limit, so a list of 9 quests (0 to 8) needs no second entry.
    // The shortage is reported once, against quest 9, not again for each later quest.
    const std::size_t firstQuestWithout = kLastQuestWithContinueButton + 1;
    if (quests.Jobs.size() <= firstQuestWithout || quests.homee.size() >= 2) return 0;
    const JobStats* job = quests.Jobs[firstQuestWithout].get();
    if (!job) return 0;
    return Report(quests, "QuestManager.homee", 1, quests.homee.size(), static_cast<int>(firstQuestWithout), *job,
                  lines);
}

// Whether a counting volume under `path` (hidden ones included) carries the end mark.
bool HasEndingVolume(const Ref<GameObject>& path, bool unloading) {
    if (!path) return false;
    for (const Coindestroy* volume : path->GetComponentsInChildren<Coindestroy>(true))
        if ((unloading ? volume->CurrentCP : volume->CurrentLap) == kEndMark) return true;
    return false;
}

// The unloading flag picks the field compared with the end mark, CurrentCP or CurrentLap, and the
// same choice names it in the error line.
int CheckSceneEnd(const JobStats& job, int quest, const Ref<GameObject>& path, const char* field, bool unloading,
                  Lines lines) {
    if (HasEndingVolume(path, unloading)) return 0;
    const char* mark = unloading ? "CurrentCP" : "CurrentLap";
    return Fault(job.HierarchyPath() + ": JobStats." + field + " has no counting volume with " + mark +
                     " 3, so the scene never ends, for " + QuestLabel(quest, job),
                 lines);
}

}  // namespace

int CheckQuestManager(const QuestManager& quests, std::vector<std::string>* lines) {
    // An empty list ends the check with a single fault, because the per-quest checks would have
    // nothing to visit and would report no fault.
    if (quests.Jobs.empty())
        return Fault(quests.HierarchyPath() + ": QuestManager.Jobs is empty; no quest can be played", lines);
    int faults = CheckUnsetRecords(quests, lines);
    faults += ForEachQuest(quests, [&](int quest, const JobStats& job) {
        int f = CheckIndex(quests, "QuestManager.AnimalDecoys", job.AnimalType, quests.AnimalDecoys.size(), quest, job,
                           lines);
        f += CheckIntro(quest, job, lines);
        f += CheckDialogue(quest, job, lines);
        return f;
    });
    return faults + CheckEndOfSequenceControls(quests, lines);
}

int CheckGameController(const QuestManager& quests, const GameManager& game, std::vector<std::string>* lines) {
    return ForEachQuest(quests, [&](int quest, const JobStats& job) {
        int f = CheckIndex(game, "GameManager.AnimalDecoys", job.AnimalType, game.AnimalDecoys.size(), quest, job,
                           lines);
        // Levelstart is indexed by quest number, but only for character 0 up to quest 10. Quest
        // 11, or a quest with another character, is not tested against it.
        bool ownTruck = job.QuestCharacter == 0 && quest <= kLastQuestWithOwnTruck;
        if (ownTruck)
            f += CheckIndex(game, "GameManager.Levelstart", quest, game.Levelstart.size(), quest, job, lines);
        return f;
    });
}

int CheckSceneEnds(const QuestManager& quests, std::vector<std::string>* lines) {
    return ForEachQuest(quests, [&](int quest, const JobStats& job) {
        if (quest > kLastQuestWithLoadingScene) {
            if (job.PickupCutscene) return 0;
            return Fault(job.HierarchyPath() + ": JobStats.PickupCutscene is not set for " + QuestLabel(quest, job),
                         lines);
        }
        // Both scenes are checked even if the first fails, so one quest can add two faults here.
        return CheckSceneEnd(job, quest, job.animalspath, "animalspath", false, lines) +
               CheckSceneEnd(job, quest, job.animalspathload, "animalspathload", true, lines);
    });
}

}  // namespace fh::QuestContent
