// The story's parts of the level as the content builds them: the opening tour on
// quest 0, each quest's start cutscene, the start-cutscene volume and the vehicle
// entry volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlatTestWorld.h"
#include "HeadlessFixture.h"
#include "OpeningTour.h"
#include "content/intro/CameraTrack.h"
#include "content/level/LevelParts.h"
#include "content/level/LevelScene.h"
#include "content/level/StoryCutscenes.h"
#include "level/GameManager.h"
#include "level/LevelFixture.h"
#include "level/LevelSelection.h"
#include "level/QuestManager.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/animation/VirtualCamera.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "story/PlayableCharacterTrigger.h"
#include "story/Startingtaturial.h"
#include "story/VehicleEntryPoint.h"

namespace fh::test {
namespace {

namespace story = content::level::detail;
using content::level::LevelBuild;
using content::level::LevelWorld;

class StoryCutscenesContentTest : public HeadlessFixture {
protected:
    // Builds the level on the flat test world for `level`; `beforeStart` runs
    // after the build, before the first frame.
    void Load(int level, std::function<void()> beforeStart = {}) {
        world_ = FlatTestWorld();
        LevelSelection::set_currentlevel(level);
        engine().RegisterScene(4, "Level", [this](Scene& s) {
            BuildFlatGround();
            build_ = content::level::BuildLevelScene(s, world_);
            if (!build_.ok()) return;
            build_.parts.game->MapTarget = build_.parts.routeLine->AddComponent<FakeRoute>();
            build_.parts.game->MapInterface = build_.parts.mapScreen->AddComponent<FakeMap>();
        });
        engine().LoadSceneNow(4);
        ASSERT_TRUE(build_.ok()) << build_.errors.front();
        game = GameManager::Instance();
        quests = QuestManager::Instance();
        tour = UI::Find("Tutorial/Startingtaturial")->GetComponent<Startingtaturial>();
        if (beforeStart) beforeStart();
    }
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    // Whole frames until the scaled time is one frame short of `t`.
    void RunToJustBefore(double t) {
        while (engine().time().time + 1.0 / 60 + 1e-6 < t) Step();
    }

    LevelWorld world_;
    LevelBuild build_;
    GameManager* game = nullptr;
    QuestManager* quests = nullptr;
    Startingtaturial* tour = nullptr;
};

// Opened on quest 0 (level 0, or a level past the list that starts it over) the
// tour holds the level-start panel back for its 30 s; on any other quest the
// panel comes at once.
TEST_F(StoryCutscenesContentTest, TheOpeningTourPlaysOnQuestZeroAndThenTheLevelStarts) {
    struct Case {
        int level;
        bool tour;
    };
    const int count = content::level::LevelCount();
    ASSERT_GT(count, 1);
    const Case cases[] = {{0, true}, {1, false}, {count, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Restart();
        Load(c.level);
        Step();
        const double started = engine().time().time;
        EXPECT_EQ(Shown(tour->taturioal), c.tour);
        EXPECT_EQ(Shown(tour->Gmeplay), !c.tour);
        if (!c.tour) {
            Step(3);
            EXPECT_NE(game->ActivePlayer.get(), nullptr);
            EXPECT_FALSE(Shown(quests->startpannel)) << "the panel has launched its quest";
            continue;
        }
        ASSERT_EQ(tour->CAM.size(), 6u);
        ASSERT_EQ(tour->CutsceneSubtitle.size(), 6u);
        EXPECT_EQ(VirtualCamera::Live(), tour->CAM[0]->GetComponent<VirtualCamera>()) << "shot 0 is on from the start";
        EXPECT_EQ(tour->CutsceneSubtitleText->text(), tour->CutsceneSubtitle[0]);
        EXPECT_EQ(tour->index, 0) << "started in the level's first frame";
        RunToJustBefore(started + 12);
        EXPECT_EQ(tour->index, 1);
        Step();
        EXPECT_EQ(VirtualCamera::Live(), tour->CAM[2]->GetComponent<VirtualCamera>());
        EXPECT_EQ(tour->CutsceneSubtitleText->text(), tour->CutsceneSubtitle[2]);
        RunToJustBefore(started + 30);
        EXPECT_FALSE(Shown(tour->Gmeplay));
        EXPECT_TRUE(quests->startpannel->activeSelf()) << "the panel waits, shown, under the hidden root";
        EXPECT_FALSE(Shown(quests->startpannel));
        Step();
        EXPECT_TRUE(Shown(tour->Gmeplay));
        EXPECT_FALSE(Shown(tour->taturioal));
        Step(3);
        EXPECT_FALSE(Shown(quests->startpannel)) << "the panel has launched quest 0";
        EXPECT_EQ(quests->CurrentQuest, 0);
    }
}

// Each quest's start cutscene is exactly as long as the start-cutscene volume's
// hand-over, is seen through a camera over play, and flies over the quest's
// pick-up and drop-off; every quest knows the start-cutscene volume.
TEST_F(StoryCutscenesContentTest, EveryQuestHasAStartCutsceneAsLongAsTheHandOver) {
    Load(1);
    ASSERT_FALSE(quests->Jobs.empty());
    GameObject* volume = UI::Find(story::kStartCutsceneVolumePath);
    ASSERT_NE(volume, nullptr);
    EXPECT_NE(volume->GetComponent<PlayableCharacterTrigger>(), nullptr);
    for (std::size_t i = 0; i < quests->Jobs.size(); ++i) {
        SCOPED_TRACE("quest " + std::to_string(i));
        JobStats* job = quests->Jobs[i].get();
        ASSERT_TRUE(job->Qaueststartcutscen);
        EXPECT_FALSE(job->Qaueststartcutscen->activeSelf());
        EXPECT_EQ(job->StartCutsceneVolume.get(), volume);
        auto* timeline = job->Qaueststartcutscen->GetComponent<PlayableDirector>();
        ASSERT_NE(timeline, nullptr);
        EXPECT_DOUBLE_EQ(timeline->duration(), PlayableCharacterTrigger::kCutsceneTime);
        auto* track = job->Qaueststartcutscen->GetComponentInChildren<content::CameraTrack>(true);
        ASSERT_NE(track, nullptr);
        ASSERT_FALSE(track->keys().empty());
        EXPECT_DOUBLE_EQ(track->keys().back().time, timeline->duration()) << "the flight lasts the cutscene";
        auto* cam = track->GetComponent<Camera>();
        ASSERT_NE(cam, nullptr);
        EXPECT_GE(cam->depth(), story::kCutsceneCameraDepth);
        auto looksAt = [&](Vector3 place) {
            for (const auto& k : track->keys())
                if (Vector3::Distance(k.lookAt, place) < 0.01f) return true;
            return false;
        };
        EXPECT_TRUE(looksAt(job->PickUpPosition->transform()->position()));
        EXPECT_TRUE(looksAt(job->DropOffPosition->transform()->position()));
    }
    auto* entry = quests->VehicleEntryPoint->GetComponent<VehicleEntryPoint>();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->Particles);
    ASSERT_TRUE(entry->MapSprite);
    EXPECT_EQ(entry->MapSprite->layer(), story::kMapLayer);
}

// A quest opening on foot: the farm owner walks into the volume in front of his
// start, the quest's cutscene flies for exactly its length and the quest
// manager's shots take over; the volume is gone once the cutscene is under way.
TEST_F(StoryCutscenesContentTest, TheFarmOwnerWalksIntoTheVolumeAndTheQuestsCutscenePlays) {
    Load(1, [this] { quests->Jobs[1]->QuestOpening = JobStats::kOpensAtStartCutsceneVolume; });
    Step(3);
    GameObject* volume = quests->Jobs[1]->StartCutsceneVolume.get();
    ASSERT_TRUE(Shown(volume));
    GameObject* owner = game->FarmOwnerPlayer.get();
    ASSERT_EQ(game->ActivePlayer.get(), owner);
    EXPECT_LT(Vector3::Distance(owner->transform()->position(), volume->transform()->position()), 12.0f)
        << "a few steps ahead of the farm owner";
    owner->transform()->set_position(volume->transform()->position());
    StepPhysics(1);
    const double entered = engine().time().time;
    GameObject* cutscene = quests->Jobs[1]->Qaueststartcutscen.get();
    ASSERT_TRUE(Shown(cutscene));
    auto* track = cutscene->GetComponentInChildren<content::CameraTrack>();
    const Vector3 first = track->transform()->position();
    Advance(2);
    EXPECT_FALSE(volume->activeSelf()) << "walked into, it has done its part";
    Advance(8);
    EXPECT_GT(Vector3::Distance(track->transform()->position(), first), 5.0f) << "the camera flies";
    RunToJustBefore(entered + PlayableCharacterTrigger::kCutsceneTime);
    EXPECT_TRUE(Shown(cutscene));
    EXPECT_FALSE(Shown(quests->CutSceneCamera));
    Step();
    EXPECT_FALSE(Shown(cutscene));
    EXPECT_TRUE(Shown(quests->CutSceneCamera));
}

}  // namespace
}  // namespace fh::test
