/*
 * Runs a three-row jobs board from two parallel lists and a few stored keys. Each enabling checks
 * the stored job number, settles the tier and then fills the rows; a choice stores the job number
 * and prize before the quest manager's dialogue opens. CurrentJobTier picks the block of list
 * entries, and the numbered done keys decide which rows can be chosen. The done keys belong to
 * rows, not to tiers, so they must be cleared whenever the tier moves on.
 */
#include "menu/JobsDataManager.h"

#include <string>

#include "common/Placement.h"
#include "level/DesignerArrays.h"
#include "level/QuestManager.h"
#include "common/SoundManager.h"
#include "platform/core/Log.h"
#include "startup/StoredKeys.h"

namespace fh {

JobsDataManager::JobsDataManager() {
    // The row is captured by value, so each operation keeps its own number after the loop ends.
    for (int i = 0; i < kShownJobs; ++i) Operation(kSelectOperations[i], [this, i] { SelectJob(i); });
}

namespace {

template <class List>
void CheckLength(const Component& owner, const List& list, long long needed, const char* field, const char* why) {
    if (static_cast<long long>(list.size()) >= needed) return;
    Debug::LogError(owner.HierarchyPath() + ": JobsDataManager." + field + " has " + std::to_string(list.size()) +
                    " entries; " + why + " need " + std::to_string(needed));
}

}  // namespace

void JobsDataManager::Awake() {
    // A layout without tiers ends the checks here, since the needed count could then be 0 or
    // negative and any list would pass.
    if (!TierLayoutUsable()) return;
    // With the defaults this is (5 + 1) * 3 = 18. Widening first keeps large designer values from
    // overflowing int.
    const long long needed = (static_cast<long long>(MaximumJobTier) + 1) * StepValue;
    const std::string tiers = "tiers 0 to " + std::to_string(MaximumJobTier) + " of " + std::to_string(StepValue);
    CheckLength(*this, JobNames, needed, "JobNames", tiers.c_str());
    CheckLength(*this, JobMoney, needed, "JobMoney", tiers.c_str());
    const char* board = "the board's three rows";
    CheckLength(*this, JobTexts, kShownJobs, "JobTexts", board);
    CheckLength(*this, JobMoneyTexts, kShownJobs, "JobMoneyTexts", board);
    CheckLength(*this, SelectButtons, kShownJobs, "SelectButtons", board);
    CheckLength(*this, CompletedButtons, kShownJobs, "CompletedButtons", board);
}

bool JobsDataManager::TierLayoutUsable() const {
    if (StepValue >= 1 && MaximumJobTier >= 0) return true;
    Debug::LogError(HierarchyPath() + ": JobsDataManager.StepValue " + std::to_string(StepValue) +
                    " and MaximumJobTier " + std::to_string(MaximumJobTier) + " make no tier of jobs");
    return false;
}

void JobsDataManager::OnEnable() {
    CheckStoredJob();
    CalculateJobTier();
    PopulateJobs();
}

// The quest manager marks "JobCompleted" + the stored job done at completion: a
// job the board never offered marks a key nobody reads, and no row of the board.
void JobsDataManager::CheckStoredJob() const {
    const int job = keys::CurrentJob.Get();
    // An odd value is only reported, not changed; the next SelectJob overwrites it.
    if (job >= 0 && job <= kShownJobs) return;
    Debug::LogError(HierarchyPath() + ": stored CurrentJob " + std::to_string(job) +
                    " is no job of the board (1 to 3, or 0 before the first choice); choosing a job replaces it");
}

// Jobs are numbered from 1, so row 0 of the board asks for job 1.
bool JobsDataManager::JobDone(int job) const { return keys::NumberedIntKey(PreferenceString, job).Get() == 1; }

int JobsDataManager::StoredTier() const {
    const int tier = keys::CurrentJobTier.Get();
    if (tier >= 0 && tier <= MaximumJobTier) return tier;
    Debug::LogError(HierarchyPath() + ": stored CurrentJobTier " + std::to_string(tier) + " is no tier of 0 to " +
                    std::to_string(MaximumJobTier) + "; the board starts again at tier 0");
    return -1;
}

void JobsDataManager::CalculateJobTier() {
    int tier = StoredTier();
    if (tier < 0) tier = 0;
    bool allDone = true;
    for (int job = 1; job <= kShownJobs; ++job) allDone = allDone && JobDone(job);
    if (allDone) {
        // Without this clearing, the new tier would open with its three rows already done and the
        // next opening would skip past it.
        for (int job = 1; job <= kShownJobs; ++job) keys::NumberedIntKey(PreferenceString, job).Set(0);
        // With a last tier of 5, tier 4 gives 5 and tier 5 gives 0.
        tier = tier + 1 > MaximumJobTier ? 0 : tier + 1;
    }
    // Written even when nothing moved on, so that an invalid stored tier is replaced by a valid
    // one before PopulateJobs reads it.
    keys::CurrentJobTier.Set(tier);
}

void JobsDataManager::PopulateJobs() {
    int tier = StoredTier();
    if (tier < 0) tier = 0;
    for (int row = 0; row < kShownJobs; ++row) ShowRow(row, tier);
}

// A job the lists do not have shows no name or prize and cannot be chosen.
void JobsDataManager::ShowRow(int row, int tier) {
    const bool done = JobDone(row + 1);
    // With 3 jobs per tier, tier 2 and row 1 give entry 2 * 3 + 1 = 7.
    const long long entry = EntryIndex(tier, row);
    const std::string* name = ItemAt(JobNames, entry, *this, "JobsDataManager.JobNames");
    const int* prize = ItemAt(JobMoney, entry, *this, "JobsDataManager.JobMoney");
    // Name and prize count only together: with one of them missing, both texts stay blank.
    const bool listed = name && prize;
    // A done job shows its mark even if the lists lack it; a row that is neither done nor listed
    // shows neither button.
    Place::Show(EntryAt(SelectButtons, row, *this, "JobsDataManager.SelectButtons"), !done && listed);
    Place::Show(EntryAt(CompletedButtons, row, *this, "JobsDataManager.CompletedButtons"), done);
    if (Text* text = EntryAt(JobTexts, row, *this, "JobsDataManager.JobTexts")) text->set_text(listed ? *name : "");
    if (Text* text = EntryAt(JobMoneyTexts, row, *this, "JobsDataManager.JobMoneyTexts"))
        text->set_text(listed ? std::to_string(*prize) : "");
}

void JobsDataManager::SelectJob(int i) {
    if (i < 0 || i >= kShownJobs) {
        Debug::LogError(HierarchyPath() + ": JobsDataManager.SelectJob(" + std::to_string(i) +
                        ") is no row of the board (0 to 2); nothing is chosen");
        return;
    }
    int tier = StoredTier();
    if (tier < 0) tier = 0;
    // The prize is looked up before anything is stored, so a missing entry leaves the previous
    // choice untouched.
    const int* prize = ItemAt(JobMoney, EntryIndex(tier, i), *this, "JobsDataManager.JobMoney");
    if (!prize) return;  // reported; the board offers no such job
    // Row 0 is stored as job 1, which leaves 0 to mean that no job has been chosen yet.
    keys::CurrentJob.Set(i + 1);
    keys::JobPrizeMoney.Set(*prize);
    // Both keys are written by now, so the dialogue that opens here already finds the new job and
    // its prize.
    if (QuestManager* quests = QuestManager::Instance()) {
        quests->ShowDialogueScreen();
        quests->ContinueDialogScreen();
    } else {
        Debug::LogError(HierarchyPath() + ": no quest manager in this scene; the chosen job does not start");
    }
    Sounds::PlayButtonClickSound();
}

}  // namespace fh
