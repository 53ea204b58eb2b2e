/*
 * Builds a level on the flat test world and checks the road rules placed in it: lights, barrier
 * stops, notices, turn arrows and speed checks. Load stores the world, registers and loads scene
 * 4, then steps frames until the opening tour is over, so the tests start with a vehicle they can
 * move. A zone is triggered by setting a position inside it and stepping physics; the outcome is
 * read from UI paths, component state or the log. The last test removes a road and expects a build
 * error instead of a level.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "FlatTestWorld.h"
#include "OpeningTour.h"
#include "PanelOpenings.h"
#include "common/Layers.h"
#include "content/level/LevelScene.h"
#include "level/LevelFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UI.h"
#include "story/Arrowmanager.h"
#include "story/Barrierstop.h"
#include "story/NotificationGame.h"
#include "story/SpeedvoilationTicket.h"
#include "story/TrafficLights.h"

namespace fh::test {
namespace {

using content::level::LevelWorld;

// Walks the active scene from its roots, asking for components on inactive objects too, so a
// hidden zone is still counted. Call it after Load; front() on the result is simply the first one
// met in hierarchy order.
template <class T>
std::vector<T*> All() {
    std::vector<T*> out;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

class RoadRulesContentTest : public HeadlessFixture {
protected:
    // The world goes into a member before the scene is registered, because the build callback
    // reads it through this when LoadSceneNow runs. The level index is set first for the same
    // reason: it must be in place when the level is built.
    void Load(LevelWorld world = FlatTestWorld()) {
        world_ = std::move(world);
        LevelSelection::set_currentlevel(0);
        engine().RegisterScene(4, "Level", [this](Scene& s) {
            BuildFlatGround();
            // From the level-start panel: these tests drive the quest's truck.
            build_ = content::level::BuildLevelScene(s, world_, *content::data::Table("quests.json"), "quests.json",
                                                     panelStory_);
            // A refused build stops here, so the fakes below are attached only to parts of a level
            // that was really built.
            if (!build_.ok()) return;
            build_.parts.game->MapTarget = build_.parts.routeLine->AddComponent<FakeRoute>();
            build_.parts.game->MapInterface = build_.parts.mapScreen->AddComponent<FakeMap>();
        });
        engine().LoadSceneNow(4);
        game = GameManager::Instance();
        // The frame limit keeps a tour that does not end from hanging the test.
        for (int frame = 0; !OpeningTourOver() && frame < kOpeningTourFrames; ++frame) Step();
    }
    GameObject* Vehicle() const { return game->ActivePlayer.get(); }
    // The truck put into a zone; the engine reports it in the next physics step.
    void DriveInto(const Component* zone) {
        Vehicle()->transform()->set_position(zone->transform()->position() + Vector3{0, 0.5f, 0});
        StepPhysics(2);
    }
    // Leaving a zone matters as much as entering it: the next DriveInto then starts from outside,
    // and what the screen shows comes from the new zone.
    void DriveAway() {
        Vehicle()->transform()->set_position({-520, 0.5f, -300});
        StepPhysics(2);
    }
    // A path that finds no object reads as hidden, so the positive checks are what pin the
    // spelling of the paths.
    static bool Shown(std::string_view path) {
        GameObject* go = UI::Find(path);
        return go && go->activeInHierarchy();
    }
    static std::string TextAt(std::string_view path) {
        GameObject* go = UI::Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<none>";
    }

    LevelWorld world_;
    std::string panelStory_ = PanelOpeningsStory();
    content::level::LevelBuild build_;
    GameManager* game = nullptr;
};

TEST_F(RoadRulesContentTest, EveryCityJunctionHasALightAndEveryZoneItsFullArrays) {
    Load();
    Step(3);
    ASSERT_TRUE(build_.ok()) << build_.errors.front();
    std::set<std::pair<int, int>> junctions;
    for (TrafficLights* light : All<TrafficLights>()) {
        Vector3 p = light->transform()->position();
        // Rounding to whole units lets several lights at one crossing collapse into one set entry.
        // A plain cast would cut -99.9996 down to -99 and count a second junction, while lround
        // gives -100.
        junctions.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
        EXPECT_NE(light->Red.get(), nullptr);
        EXPECT_TRUE(light->Red->activeSelf());
    }
    // Six streets by five: every crossing but the four corners.
    EXPECT_EQ(junctions.size(), 26u);
    EXPECT_TRUE(junctions.count({-100, 0})) << "where the road from the country comes in";
    EXPECT_FALSE(junctions.count({-100, -500})) << "a corner";
    EXPECT_FALSE(junctions.count({-150, 0})) << "the country junction";
    for (Barrierstop* b : All<Barrierstop>()) {
        EXPECT_NEAR(b->transform()->position().z, 0, 0.01f) << "on the farm road";
        EXPECT_LT(b->transform()->position().x, -150);
    }
    // The loop above would pass with no barriers at all; this count rules that out.
    EXPECT_EQ(All<Barrierstop>().size(), 2u);
    EXPECT_EQ(All<SpeedvoilationTicket>().size(), 4u);
    // Several zones may carry the same notice, so pictures are gathered in a set: a size of 19
    // means 19 different ones were chosen, however many zones there are.
    std::set<int> notices;
    for (NotificationGame* n : All<NotificationGame>()) {
        ASSERT_NE(n->Chosen(), nullptr);
        notices.insert(n->Chosen()->picture);
        EXPECT_EQ(n->spritesnotifications.size(), 19u);
    }
    EXPECT_EQ(notices.size(), 19u) << "every notice stands somewhere";
    EXPECT_EQ(game->notification.size(), 19u);
    for (Arrowmanager* a : All<Arrowmanager>()) {
        ASSERT_NE(a->Chosen(), nullptr);
        ASSERT_EQ(a->soundsarrows.size(), 4u);
        ASSERT_EQ(a->spritesarrows.size(), 4u);
        for (const AudioClipPtr& clip : a->soundsarrows) {
            ASSERT_NE(clip, nullptr);
            EXPECT_GT(clip->length(), 0.5);
            float peak = 0;
            // Takes the largest magnitude over the whole clip, so a clip with the right length but
            // nothing except silence fails the check below.
            for (int64_t i = 0; i < clip->sampleCount(); ++i) peak = std::max(peak, std::abs(clip->Sample(i)));
            EXPECT_GT(peak, 0.3f) << clip->name() << " is heard";
        }
    }
}

// The panels on the level's screen follow the zones the truck drives into.
TEST_F(RoadRulesContentTest, TheScreenShowsTheCountTheNoticeAndTheArrow) {
    Load();
    Step(3);
    ASSERT_TRUE(build_.ok()) << build_.errors.front();
    ASSERT_NE(Vehicle(), nullptr);
    ASSERT_TRUE(game->AllControls->activeSelf());

    // The stop acts on three things together: the panel appears, the controls go away and the
    // truck's body turns kinematic. After 20.5 seconds each of them must be undone, or the player
    // would be left unable to drive.
    DriveInto(All<Barrierstop>().front());
    Step();
    EXPECT_TRUE(Shown("Canvas/RoadPanels/continuebuttonAA"));
    EXPECT_EQ(TextAt("Canvas/RoadPanels/continuebuttonAA/isnumber"), "10");
    EXPECT_FALSE(game->AllControls->activeSelf());
    EXPECT_TRUE(Vehicle()->GetComponent<Rigidbody>()->isKinematic());
    Advance(20.5);
    EXPECT_FALSE(Shown("Canvas/RoadPanels/continuebuttonAA"));
    EXPECT_TRUE(game->AllControls->activeSelf());
    EXPECT_FALSE(Vehicle()->GetComponent<Rigidbody>()->isKinematic());
    DriveAway();

    // Zones are picked by their flag and not by position, so the layout may change. The assertion
    // below guards the dereference in DriveInto.
    NotificationGame* snow = nullptr;
    for (NotificationGame* n : All<NotificationGame>())
        if (n->snowarea) snow = n;
    ASSERT_NE(snow, nullptr);
    DriveInto(snow);
    Step();
    EXPECT_TRUE(Shown("Canvas/RoadPanels/RoadNotice"));
    EXPECT_EQ(TextAt("Canvas/RoadPanels/RoadNotice/notificationtext"), "snow area ahead");
    EXPECT_TRUE(Shown("Canvas/RoadPanels/RoadNotice/nodtificationimage/notice_snow")) << "its picture is drawn";
    EXPECT_FALSE(Shown("Canvas/RoadPanels/RoadNotice/nodtificationimage/notice_rain"));
    DriveAway();
    Advance(3.5);
    EXPECT_FALSE(Shown("Canvas/RoadPanels/RoadNotice"));

    Arrowmanager* left = nullptr;
    for (Arrowmanager* a : All<Arrowmanager>())
        if (a->IsLeft) left = a;
    ASSERT_NE(left, nullptr);
    DriveInto(left);
    Step();
    EXPECT_EQ(TextAt("Canvas/RoadPanels/RoadArrow/textturn"), "Turn Left");
    EXPECT_TRUE(Shown("Canvas/RoadPanels/RoadArrow/arrows/arrow_left"));
    EXPECT_TRUE(left->arrowaudiosource->isPlaying());
    EXPECT_EQ(left->arrowaudiosource->clip()->name(), "voice: Turn Left");
}

// Traffic passes the lights all day; only the player's vehicle is the lights' business.
TEST_F(RoadRulesContentTest, PassingTrafficLeavesTheLightsAlone) {
    Load();
    Step(3);
    ASSERT_TRUE(build_.ok()) << build_.errors.front();
    const TrafficLights* light = All<TrafficLights>().front();
    // The lights' reaction is observed through the log: this counts lines equal to the whole
    // marker text. The log keeps earlier lines, so the test compares the count before and after
    // each car's arrival.
    auto count = [this] {
        const std::vector<std::string> lines = LogLines();
        return std::count(lines.begin(), lines.end(), std::string("cccccccccccccccccccc"));
    };
    // The second pass is the control: the same car at the same place on the default layer must add
    // one line, which proves that the zero for traffic comes from the layer and not from a car
    // that missed the zone.
    for (int layer : {layers::kTraffic, layers::kDefault}) {
        GameObject* car = GameObject::Create("Car");
        car->set_layer(layer);
        car->transform()->set_position({-520, 0.5f, -250});
        car->AddComponent<BoxCollider>()->set_size({1.8f, 1.4f, 4});
        // Kinematic, so gravity does not pull the car away from where set_position puts it.
        car->AddComponent<Rigidbody>()->set_isKinematic(true);
        StepPhysics(2);
        const auto before = count();
        car->transform()->set_position(light->transform()->position() + Vector3{0, 0.5f, 0});
        StepPhysics(2);
        EXPECT_EQ(count() - before, layer == layers::kTraffic ? 0 : 1) << "layer " << layer;
        Object::Destroy(car);
        // Gives the destroyed car a frame to go before the next one is created.
        Step();
    }
}

TEST_F(RoadRulesContentTest, AWorldWithoutARoadTheTableNamesRefusesTheLevel) {
    LevelWorld world = FlatTestWorld();
    content::level::RoadNetwork roads;
    // Copies the network edge by edge without SouthRoad, then swaps it in before Load, since the
    // level is built from the world as it stands at that moment.
    for (const auto& e : world.roads().edges())
        if (e.name != "SouthRoad") roads.AddRoad(e);
    world.SetRoads(roads);
    Load(world);
    ASSERT_FALSE(build_.ok());
    // Comparing the whole vector also proves that the missing road gives one error and no
    // follow-up ones. The index in the message counts from zero, so [2] is the third speed check.
    EXPECT_EQ(build_.errors, std::vector<std::string>{"roadrules.json: speedChecks[2].road: no road \"SouthRoad\" in the world"});
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

}  // namespace
}  // namespace fh::test
