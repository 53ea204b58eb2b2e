// The farm owner's phone in the level: the incoming call with its ring and its
// Answer button, the caller's words, and the jobs board of the jobs table with
// a row per job (name, prize, Choose button, done mark).
//
// The phone is held up in the middle of the screen (BuildStoryScreens); here its
// screens get their contents: the call fills the phone, and once answered the
// caller's words sit at its top with the board under them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/UiStyle.h"
#include "content/level/JobsTable.h"
#include "content/level/LevelParts.h"
#include "content/level/PhoneRing.h"
#include "content/sound/SoundBank.h"
#include "content/sound/Synth.h"
#include "level/QuestManager.h"
#include "menu/JobsDataManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace fh::content::level::detail {

namespace {

using ui::At;
using ui::Fill;

// The phone held up in the middle of the screen.
constexpr float kPhoneWidth = 340, kPhoneHeight = 560;
constexpr float kMargin = 14;
constexpr float kInnerWidth = kPhoneWidth - 2 * kMargin;
constexpr float kWordsHeight = 150;  // the caller's words over the board
constexpr float kBoardTitle = 44;
constexpr float kRowHeight = 96;
constexpr float kRowGap = 10;
constexpr float kRingVolume = 0.6f;

// Two quick trills and a pause, two seconds that loop: the phone rings for as
// long as the call is up.
AudioClipPtr RingTone() {
    constexpr int kRate = sound::kSampleRate;
    constexpr double kLength = 2.0, kNote = 0.05, kEdge = 0.004;
    constexpr double kBursts[] = {0.0, 0.5};
    constexpr double kBurstLength = 0.4;
    const double notes[] = {sound::synth::NoteHz(88), sound::synth::NoteHz(84)};  // E6, C6
    std::vector<float> s(static_cast<size_t>(kLength * kRate), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        for (double start : kBursts) {
            const double into = t - start;
            if (into < 0 || into >= kBurstLength) continue;
            const int note = static_cast<int>(into / kNote);
            const double local = into - note * kNote;
            const double envelope = std::min({1.0, local / kEdge, (kNote - local) / kEdge});
            const double phase = sound::synth::kTwoPi * notes[note % 2] * t;
            const double wave = std::sin(phase) + 0.3 * std::sin(2 * phase);
            s[i] = static_cast<float>(0.35 * envelope * wave);
        }
    }
    return std::make_shared<AudioClip>("PhoneRing", std::move(s), kRate);
}

void BuildCall(Assembly& a, GameObject* call, GameObject* words) {
    auto* ring = call->AddComponent<AudioSource>();
    ring->set_clip(RingTone());
    ring->set_loop(true);
    ring->set_volume(kRingVolume);
    ring->set_playOnAwake(true);  // rings each time the call screen is shown, stops when it is hidden
    ui::AddText(call, "CallerName", "Farm office", At({0.5f, 1}, {0, -130}, {300, 60}), {36, ui::kText});
    Button* answer = ui::AddButton(call, "AnswerButton", "Answer", At({0.5f, 0}, {0, 48}, {220, 80}), ui::Look::Go);
    Bind(a, answer, a.quests, "ShowJobScreen");
    Ref<GameObject> shown(words);
    answer->AddListener([shown] {
        if (GameObject* go = shown.get()) go->SetActive(true);
    });
}

// Row i of the board, top to bottom; the board fills in the texts and shows the
// button or the mark.
void BuildRow(Assembly& a, GameObject* screen, JobsDataManager& board, int i) {
    const std::string n = std::to_string(i);
    const float top = kBoardTitle + static_cast<float>(i) * (kRowHeight + kRowGap);
    GameObject* row = ui::AddImage(screen, "Job" + n, At({0.5f, 1}, {0, -top}, {kInnerWidth - 2 * kMargin, kRowHeight}),
                                   ui::kTrack)
                          ->gameObject();
    board.JobTexts.emplace_back(ui::AddText(row, "JobText" + n, "", At({0, 1}, {10, -6}, {264, 40}),
                                            {20, ui::kText, TextAnchor::MiddleLeft}));
    board.JobMoneyTexts.emplace_back(ui::AddCoinBadge(row, "JobMoneyText" + n, At({0, 0}, {8, 8}, {130, 40})));
    const ui::Box right = At({1, 0}, {-8, 8}, {116, 44});
    Button* choose = ui::AddButton(row, "SelectButton" + n, "Choose", right, ui::Look::Primary, 22);
    Bind(a, choose, &board, JobsDataManager::kSelectOperations[i]);
    board.SelectButtons.emplace_back(choose->gameObject());
    GameObject* done = ui::AddImage(row, "CompletedButton" + n, right, ui::kGo, false)->gameObject();
    ui::AddText(done, "Label", "Done", Fill(), {22, ui::kTextDark});
    board.CompletedButtons.emplace_back(done);
}

void BuildBoard(Assembly& a, GameObject* screen, const JobsTable& table) {
    auto* board = screen->AddComponent<JobsDataManager>();
    for (const JobOffer& job : table.jobs) {
        board->JobNames.push_back(job.name);
        board->JobMoney.push_back(job.prize);
    }
    ui::AddText(screen, "Title", "Jobs", At({0.5f, 1}, {0, -4}, {280, kBoardTitle - 4}), {28, ui::kGold});
    for (int i = 0; i < JobsDataManager::kShownJobs; ++i) BuildRow(a, screen, *board, i);
}

}  // namespace

void BuildStoryPhone(Assembly& a) {
    QuestManager& q = *a.quests;
    GameObject* phone = q.PhoneScreen.get();
    GameObject* call = q.CallScreen.get();
    GameObject* words = q.DialogueScreen.get();
    GameObject* board = q.JobScreen.get();
    if (!phone || !call || !words || !board || !q.QuestDialogText) {
        a.faults.push_back("level: the phone's screens are not all made; the phone cannot ring");
        return;
    }
    std::vector<std::string> errors;
    std::optional<JobsTable> jobs = ReadBuiltInJobsTable(errors);
    if (!jobs) {
        a.faults.insert(a.faults.end(), errors.begin(), errors.end());
        return;
    }
    // The caller's words at the phone's top, the board under them.
    ui::Place(*phone, ui::Centre({}, {kPhoneWidth, kPhoneHeight}));
    ui::Place(*words, ui::Band(kMargin, kWordsHeight, kMargin));
    ui::Place(*board, At({0.5f, 0}, {0, kMargin}, {kInnerWidth, kPhoneHeight - kWordsHeight - 3 * kMargin}));
    Text* text = q.QuestDialogText.get();
    text->set_fontSize(18);
    text->set_alignment(TextAnchor::UpperLeft);
    BuildCall(a, call, words);
    BuildBoard(a, board, *jobs);
    auto* ring = phone->AddComponent<PhoneRing>();
    ring->CallScreen = call;
    ring->DialogueScreen = words;
    ring->JobScreen = board;
    ring->CallerWords = text;
}

}  // namespace fh::content::level::detail
