// The built-in player plays single quests of the real level on the real world,
// each from its own start in a fresh data folder, through the game's own buttons.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "app/autoplay/LevelAutoplay.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "content/data/DataTables.h"
#include "content/level/JobsTable.h"
#include "content/level/LevelScene.h"
#include "content/level/QuestTable.h"
#include "level/QuestManager.h"
#include "platform/core/Log.h"
#include "startup/StoredKeys.h"

namespace fh {
namespace {

struct QuestCase {
    int quest;
    const char* what;
    friend void PrintTo(const QuestCase& c, std::ostream* os) { *os << "quest " << c.quest; }
};

class QuestPlaythroughTest : public test::HeadlessFixture, public ::testing::WithParamInterface<QuestCase> {
protected:
    // The prize the built-in table gives the quest.
    static int PrizeOf(int quest) {
        std::vector<std::string> errors;
        auto table = content::level::ReadQuestTable(*content::data::Table("quests.json"), "quests.json", errors);
        if (!table || quest >= static_cast<int>(table->quests.size())) return -1;
        return table->quests[static_cast<size_t>(quest)].prize;
    }

    // The prize of job `entry` of the jobs board's table.
    static int JobPrizeOf(int entry) {
        std::vector<std::string> errors;
        auto table = content::level::ReadBuiltInJobsTable(errors);
        if (!table || entry < 0 || entry >= static_cast<int>(table->jobs.size())) return -1;
        return table->jobs[static_cast<size_t>(entry)].prize;
    }

    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        std::ifstream in(dataDir() / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find("\"event\":\"");
            if (at == std::string::npos) continue;
            const auto from = at + 9;
            names.push_back(line.substr(from, line.find('"', from) - from));
        }
        return names;
    }

    std::vector<std::string> Errors() {
        std::vector<std::string> lines;
        for (const LogRecord& r : engine().log().Captured())
            if (r.level == LogLevel::Error) lines.push_back(Logger::Format(r));
        return lines;
    }
};

TEST_P(QuestPlaythroughTest, PlaysTheQuestToItsEnd) {
    const int quest = GetParam().quest;
    const int prize = PrizeOf(quest);
    ASSERT_GT(prize, 0);
    content::RegisterScenes(engine());
    content::level::ChooseLevel(quest);
    engine().LoadSceneNow(scenes::kLevel);
    const int coinsBefore = keys::Coins.Get();
    const int lvlBefore = keys::lvl.Get();

    app::LevelAutoplay autoplay;
    // Past the player's time limit the quest is stuck anyway.
    const double limit = engine().time().time + app::LevelAutoplay::kQuestLimit + 30;
    std::optional<int> played;
    while (keys::lvl.Get() == lvlBefore && engine().time().time < limit && autoplay.stuckQuests() == 0) {
        engine().Step();
        autoplay.Tick(engine());
        if (!played)
            if (QuestManager* q = QuestManager::Instance(); q && q->CurrentQuest == quest) played = quest;
    }
    EXPECT_EQ(played, quest) << "the level did not start the chosen quest";
    EXPECT_EQ(autoplay.stuckQuests(), 0);
    EXPECT_EQ(keys::lvl.Get(), quest + 1) << "the highest level reached moves past the quest";
    // A quest that opens with the phone call pays the job chosen on the board (on a
    // fresh store the first open job is tier 0's first); the others their own prize.
    const int job = keys::CurrentJob.Get();
    EXPECT_EQ(keys::Coins.Get(), coinsBefore + (job == 0 ? prize : JobPrizeOf(job - 1)));
    // The quest's next one starts after the panel: the player counts this one complete then.
    for (int i = 0; i < 300 && autoplay.completedQuests() == 0; ++i) {
        engine().Step();
        autoplay.Tick(engine());
    }
    EXPECT_EQ(autoplay.completedQuests(), 1);

    engine().Shutdown();  // the analytics queue is written out
    const std::vector<std::string> events = Events();
    const std::string n = std::to_string(quest + 1);
    std::vector<std::string> expected = {"Level_startv37" + n, "dropoff_locationv37" + n, "Nextlevelv36" + n};
    // The quests with a pick-up cutscene skip the unloading scene and its event.
    if (quest < content::level::kFirstQuestWithPickUpCutscene) expected.push_back("animaldropoffcomplete" + n);
    for (const std::string& name : expected)
        EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name << " not in events.jsonl";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Level, QuestPlaythroughTest,
                         ::testing::Values(QuestCase{0, "FirstTruck"}, QuestCase{9, "Helicopter"},
                                           QuestCase{11, "VetAndHome"}, QuestCase{14, "WorkShopAndHome"}),
                         [](const auto& info) { return fmt::format("Quest{}{}", info.param.quest, info.param.what); });

}  // namespace
}  // namespace fh
