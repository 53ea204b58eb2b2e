// The phone of the level: the jobs table it offers (a short or bad one is refused
// with a line naming the entry), the call that rings until it is answered, the
// caller's words and the board the answer brings up.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "content/data/DataTables.h"
#include "content/level/JobsTable.h"
#include "content/level/LevelScene.h"
#include "content/level/StoryPaths.h"
#include "level/QuestManager.h"
#include "menu/JobsDataManager.h"
#include "navigation/InFrame.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

using content::level::JobsTable;
using content::level::ReadJobsTable;
using Json = nlohmann::json;
namespace paths = content::level::paths;

// Parsed anew on each call and returned by value, so a case can damage its copy without the next
// case seeing it.
Json BuiltInJobs() { return Json::parse(*content::data::Table("jobs.json")); }

// The loop relies on the two fatal checks before it: the table exists and holds as many jobs as
// the board lists. The non-empty name and the positive prize it asks for are among the rules the
// refusal cases break one at a time.
TEST(JobsTableTest, TheBuiltInTableFillsEveryTierWithNamedPaidJobs) {
    std::vector<std::string> errors;
    std::optional<JobsTable> table = content::level::ReadBuiltInJobsTable(errors);
    ASSERT_TRUE(table.has_value()) << errors.front();
    ASSERT_EQ(table->jobs.size(), static_cast<size_t>(JobsDataManager::kListedJobs));
    for (const auto& job : table->jobs) {
        EXPECT_FALSE(job.name.empty());
        EXPECT_GT(job.prize, 0) << job.name;
    }
}

// One way to damage the table. `what` also becomes the test's name, `spoil` edits the parsed JSON
// in place, and `line` is compared whole, so rewording a message in the reader means changing it
// here too.
struct BadTable {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* line;  // the error line expected, in full
};

class JobsTableRefusal : public ::testing::TestWithParam<BadTable> {};

// The damaged JSON is turned back into text, so the reader parses it as it would any other table.
// One fault must give no table and exactly one line; a second complaint about the same entry fails
// the count.
TEST_P(JobsTableRefusal, NamesTheEntryAndGivesNoTable) {
    Json json = BuiltInJobs();
    GetParam().spoil(json);
    std::vector<std::string> errors;
    EXPECT_FALSE(ReadJobsTable(json.dump(), "jobs.json", errors).has_value());
    ASSERT_EQ(errors.size(), 1u) << errors.front();
    EXPECT_EQ(errors.front(), GetParam().line);
}

// Each case starts from the 18 built-in jobs, so erasing one leaves 17 and adding one makes 19.
// Entries count from 0, so jobs[17] is the last. A name of 26 characters is one too long; the name
// of exactly 25 is paired with an erased job, so the only line it may bring is the one about the
// 17 jobs.
INSTANTIATE_TEST_SUITE_P(
    Table, JobsTableRefusal,
    ::testing::Values(
        BadTable{"short", [](Json& j) { j["jobs"].erase(17); },
                 "jobs.json: jobs: 17 jobs; the board's 6 tiers of 3 need 18"},
        BadTable{"long", [](Json& j) { j["jobs"].push_back({{"name", "Extra"}, {"prize", 5}}); },
                 "jobs.json: jobs: 19 jobs; the board's 6 tiers of 3 need 18"},
        BadTable{"no prize", [](Json& j) { j["jobs"][4].erase("prize"); },
                 "jobs.json: jobs[4] \"Milk churns to the dairy\": prize: missing"},
        BadTable{"no coins", [](Json& j) { j["jobs"][0]["prize"] = 0; },
                 "jobs.json: jobs[0] \"Eggs to the corner shop\": prize: 0 is outside 1..100000"},
        BadTable{"prize a text", [](Json& j) { j["jobs"][17]["prize"] = "lots"; },
                 "jobs.json: jobs[17] \"Racehorse to the stadium\": prize: expected a whole number, found a string"},
        BadTable{"empty name", [](Json& j) { j["jobs"][2]["name"] = ""; },
                 "jobs.json: jobs[2] \"\": name: a job needs a name the board can show"},
        BadTable{"name a character too long", [](Json& j) { j["jobs"][1]["name"] = "Calves all the way to vets"; },
                 "jobs.json: jobs[1] \"Calves all the way to vets\": name: 26 characters; a row of the board "
                 "shows 25 on one line"},
        BadTable{"name just fits", [](Json& j) { j["jobs"][1]["name"] = std::string(25, 'x'); j["jobs"].erase(0); },
                 "jobs.json: jobs: 17 jobs; the board's 6 tiers of 3 need 18"},
        BadTable{"no list", [](Json& j) { j.erase("jobs"); }, "jobs.json: jobs: missing"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "no
        // prize" becomes no_prize. The names must also differ from case to case.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(JobsTableTest, TextThatIsNoJsonIsRefused) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ReadJobsTable("{\"jobs\": [", "jobs.json", errors).has_value());
    ASSERT_EQ(errors.size(), 1u);
    // Only the start of the line is fixed, which leaves room for the parser's own words after it.
    // A backward search from position 0 can match nowhere else, so it gives 0 for the prefix and
    // npos otherwise.
    EXPECT_EQ(errors.front().rfind("jobs.json: not valid JSON", 0), 0u) << errors.front();
}

// The real level on quest 0, its phone brought up as a phone opening does.
class StoryPhoneTest : public HeadlessFixture {
protected:
    // The caller's object is made first and kept across the load, because loading the level would
    // otherwise destroy it with the old scene. The level is chosen before the load so that it
    // comes up on quest 0, and three frames then let it start before a test touches the phone.
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameObject* callerObject = Create("Caller");
        caller = callerObject->AddComponent<InFrame>();
        Object::DontDestroyOnLoad(callerObject);
        content::RegisterScenes(engine());
        content::level::ChooseLevel(0);
        engine().LoadSceneNow(scenes::kLevel);
        quests = QuestManager::Instance();
        ASSERT_NE(quests, nullptr);
        Step(3);
    }
    // Hands the action to the component and steps one frame for it to run in, so a test can check
    // the outcome straight after the call.
    void Do(std::function<void()> action) {
        caller->action = std::move(action);
        Step();
    }
    AudioSource* Ring() const { return UI::Find(paths::kCallScreen)->GetComponent<AudioSource>(); }
    // Row 1 reads Job1/JobText1 and Job1/JobMoneyText1 under the job screen and joins them with a
    // blank, the same form the test builds from a table entry.
    std::string Row(int i) const {
        const std::string n = std::to_string(i);
        const std::string row = std::string(paths::kJobScreen) + "/Job" + n;
        return UI::Find(row + "/JobText" + n)->GetComponent<Text>()->text() + " " +
               UI::Find(row + "/JobMoneyText" + n)->GetComponent<Text>()->text();
    }

    InFrame* caller = nullptr;
    QuestManager* quests = nullptr;
};

TEST_F(StoryPhoneTest, TheCallRingsUntilAnsweredAndTheBoardOffersTheTablesFirstTier) {
    Do([this] { quests->LaunchPhoneScreen(); });
    ASSERT_TRUE(UI::Find(paths::kCallScreen)->activeInHierarchy());
    EXPECT_TRUE(Ring()->isPlaying());
    EXPECT_TRUE(Ring()->loop());
    Do([] { EXPECT_TRUE(UI::Press(paths::kAnswerButton)); });
    EXPECT_FALSE(Ring()->isPlaying()) << "the ring stops with the call screen";
    EXPECT_TRUE(UI::Find(paths::kJobScreen)->activeInHierarchy());
    const std::string words = quests->QuestDialogText->text();
    EXPECT_EQ(words, quests->Quest()->QuestDescription);
    EXPECT_TRUE(UI::Find("Canvas/PhoneScreen/DialogueScreen")->activeInHierarchy()) << "the caller's words";

    std::vector<std::string> errors;
    const JobsTable table = *content::level::ReadBuiltInJobsTable(errors);
    // On quest 0 the rows 0 to 2 stand against entries 0 to 2. The prize must appear as bare
    // digits: a currency sign or a thousands separator in the money text would break the match.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Row(static_cast<int>(i)), table.jobs[i].name + " " + std::to_string(table.jobs[i].prize));

    Do([] { EXPECT_TRUE(UI::Press(paths::kChooseButtons[2])); });
    // The buttons count from 0 and the stored job from 1, so button 2 stores job 3, while the
    // prize is that of entry 2.
    EXPECT_EQ(keys::CurrentJob.Get(), 3);
    EXPECT_EQ(keys::JobPrizeMoney.Get(), table.jobs[2].prize);
    EXPECT_FALSE(UI::Find(paths::kPhoneScreen)->activeInHierarchy());
}

// The phone comes up again for a later quest: the call is on top, not the
// board or the words the last call left.
TEST_F(StoryPhoneTest, ARingingPhoneStartsAtTheCallAgain) {
    Do([this] { quests->LaunchPhoneScreen(); });
    Do([] { EXPECT_TRUE(UI::Press(paths::kAnswerButton)); });
    // Only the root is switched off. The board and the words below it keep their own active flags,
    // so they would come back with the root unless the next launch resets them.
    Do([] { UI::Find(paths::kPhoneScreen)->SetActive(false); });
    Do([this] { quests->LaunchPhoneScreen(); });
    EXPECT_TRUE(UI::Find(paths::kCallScreen)->activeInHierarchy());
    EXPECT_FALSE(UI::Find(paths::kJobScreen)->activeInHierarchy());
    EXPECT_FALSE(UI::Find("Canvas/PhoneScreen/DialogueScreen")->activeInHierarchy());
    // The answer stopped the ring, so the second launch has to start it again.
    EXPECT_TRUE(Ring()->isPlaying());
}

}  // namespace
}  // namespace fh::test
