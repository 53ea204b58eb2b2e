#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace fh {

// The jobs board of the phone call: three jobs at a time, a tier of three
// consecutive entries of the job lists. A tier whose three jobs are all done gives
// way to the next one the next time the board opens; after the last tier the
// board starts again at tier 0. Choosing a job stores its number and prize for
// the quest manager, which marks it done and pays the prize at completion.
class JobsDataManager : public Behaviour {
public:
    // The three choose buttons bind these (SelectJob with 0, 1, 2).
    static constexpr const char* kSelectOperations[] = {"SelectJob(0)", "SelectJob(1)", "SelectJob(2)"};
    static constexpr int kShownJobs = 3;
    static constexpr int kStepValue = 3;
    static constexpr int kMaximumJobTier = 5;
    // Entries the job lists need: every tier's three jobs.
    static constexpr int kListedJobs = (kMaximumJobTier + 1) * kStepValue;

    JobsDataManager();

    std::vector<Ref<Text>> JobTexts;               // the job names on the board
    std::vector<Ref<Text>> JobMoneyTexts;          // the job prizes on the board
    std::vector<Ref<GameObject>> SelectButtons;    // the choose buttons
    std::vector<Ref<GameObject>> CompletedButtons;  // the done marks
    int StepValue = kStepValue;          // jobs per tier
    int MaximumJobTier = kMaximumJobTier;  // the last tier
    std::vector<std::string> JobNames;  // all job names, tier by tier
    std::vector<int> JobMoney;          // all job prizes, in the order of JobNames
    std::string PreferenceString = "JobCompleted";  // prefix of the done keys

    // Creation (the first time the board is shown): a list too short for the
    // tiers or rows is named once, whichever tier the store is on.
    void Awake() override;
    // Each time the board is shown: the stored job checked, the tier, then what it offers.
    void OnEnable() override;

    void CalculateJobTier();
    void PopulateJobs();
    // `i`: 0 to 2, the job's row on the board.
    void SelectJob(int i);

    // The tier the store holds, or -1 (with an error line) when it is no tier of the lists.
    int StoredTier() const;
    // Entry `i` of `tier` in JobNames and JobMoney.
    long long EntryIndex(int tier, int i) const { return static_cast<long long>(tier) * StepValue + i; }

private:
    void CheckStoredJob() const;
    bool JobDone(int job) const;
    void ShowRow(int row, int tier);
    bool TierLayoutUsable() const;
};

}  // namespace fh
