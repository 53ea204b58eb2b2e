/*
 * Plays the farm's extras as a player would: the bull that the owner can take over, the web throw,
 * and the roadside trees that a truck can knock down. The bull and web tests build the level on
 * the flat world, put the owner on foot and send touches or button presses, then read animator
 * states and positions. The tree test loads the real world instead, because the tree spots depend
 * on its roads and places, and compares the computed spots with the trees standing in the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlatTestWorld.h"
#include "PanelOpenings.h"
#include "WorldFixture.h"
#include "content/data/DataTables.h"
#include "content/level/LevelScene.h"
#include "content/level/RoadsideTrees.h"
#include "content/level/WebStrand.h"
#include "content/level/WorldTable.h"
#include "level/GameManager.h"
#include "level/LevelSelection.h"
#include "platform/animation/Animator.h"
#include "platform/core/FindObjects.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiLayout.h"
#include "world/BullController.h"
#include "world/TreePhysics.h"
#include "world/WebThrow.h"

namespace fh::test {
namespace {

constexpr const char* kBullKit = "Canvas/AllControls/BullControls/BullKit";
constexpr const char* kWebButton = "Canvas/AllControls/FarmOwnerPlayerControls/TouchKit/WebButton";

// The level on the flat test world, the player on foot as the farm owner.
class FarmLifeTest : public HeadlessFixture {
protected:
    // The order matters: the world and the level number are set before the load, because the
    // scene's builder runs during it. The owner is fetched after the switch to on-foot play, and
    // the last steps let that switch take effect before a test begins.
    void SetUp() override {
        HeadlessFixture::SetUp();
        world_ = FlatTestWorld();
        LevelSelection::set_currentlevel(2);
        engine().RegisterScene(4, "Level", [this](Scene& s) {
            BuildFlatGround();
            build_ = content::level::BuildLevelScene(s, world_, std::string(*content::data::Table("quests.json")),
                                                     "quests.json", PanelOpeningsStory());
        });
        engine().LoadSceneNow(4);
        ASSERT_TRUE(build_.ok());
        game = GameManager::Instance();
        Step(3);  // the level-start panel hands the quest's truck over
        game->SwitchToPlayer();
        owner = game->FarmOwnerPlayer.get();
        bull = GameObject::Find("Bull");
        ASSERT_NE(bull, nullptr);
        Step(3);
    }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    // A wrong path is reported as a failure and gives the zero point, so the test goes on without
    // reading a null object.
    Vector2 Centre(const char* path) {
        GameObject* go = UI::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? UiLayout::ScreenRect(*go).value_or(Rect{}).center() : Vector2{};
    }
    // The frames after the move give the bull's controls time to react to the new distance.
    void OwnerAt(Vector3 p) {
        owner->transform()->set_position(p);
        Step(2);
    }
    // activeInHierarchy also counts hidden parents, so the kit counts as shown only when the
    // controls around it are shown too.
    bool KitShown() { return UI::Find(kBullKit) && UI::Find(kBullKit)->activeInHierarchy(); }

    content::level::LevelWorld world_;
    content::level::LevelBuild build_;
    GameManager* game = nullptr;
    GameObject* owner = nullptr;
    GameObject* bull = nullptr;
};

TEST_F(FarmLifeTest, NearTheBullTheFarmOwnerRunsItWithItsOwnStickAndChargesWithItsButton) {
    auto* controller = bull->GetComponent<BullController>();
    EXPECT_FALSE(KitShown());
    EXPECT_FALSE(controller->enabled()) << "far from the owner the bull is out of play";
    StepPhysics(60);  // it settles on the ground
    const Vector3 bullAt = bull->transform()->position();
    // At 6 m the kit appears and at 40 m, further down, it is gone; the limit lies somewhere
    // between, and the test does not fix it.
    OwnerAt(bullAt + Vector3{6, 0, 0});
    ASSERT_TRUE(KitShown());
    ASSERT_TRUE(controller->enabled());
    const Vector3 ownerAt = owner->transform()->position();

    const Vector2 stick = Centre("Canvas/AllControls/BullControls/BullKit/BullStick");
    input().TouchBegin(1, stick);
    // A frame passes between press and drag, so the stick sees the touch begin at its centre
    // before it moves 200 up the screen.
    Step();
    input().TouchMove(1, stick + Vector2{0, 200});  // pushed fully forward
    StepPhysics(50);
    EXPECT_GT(Vector3::Distance(bull->transform()->position(), bullAt), 2.0f) << "the bull runs";
    EXPECT_FLOAT_EQ(bull->GetComponent<Animator>()->GetFloat("Speed"), 1.9f);
    EXPECT_LT(Vector3::Distance(owner->transform()->position(), ownerAt), 0.05f) << "the owner stays put";
    input().TouchEnd(1, stick);

    UI::Press("Canvas/AllControls/BullControls/BullKit/BullActionButton");
    Step(2);
    EXPECT_EQ(bull->GetComponent<Animator>()->currentState(), "Action");
    Advance(1.2);
    EXPECT_EQ(bull->GetComponent<Animator>()->currentState(), "Move") << "the charge ends by its clip";

    // Measured from where the bull is now, since it has run and charged away from its first place.
    OwnerAt(bull->transform()->position() + Vector3{40, 0, 0});
    EXPECT_FALSE(KitShown());
    EXPECT_FALSE(controller->enabled());
}

TEST_F(FarmLifeTest, TheWebButtonThrowsWebsThatReachTheGroundAheadAndTheThrowPlaysThrough) {
    auto* web = owner->GetComponent<WebThrow>();
    ASSERT_NE(web, nullptr);
    auto* anim = owner->GetComponent<Animator>();
    EXPECT_EQ(web->anim.get(), anim);
    const Vector2 button = Centre(kWebButton);
    input().TouchBegin(1, button);
    // The button is held for three frames, so the press is seen by the frame loop before it is let
    // go.
    Step(3);
    input().TouchEnd(1, button);
    Step();
    ASSERT_TRUE(web->isActive);
    EXPECT_EQ(anim->currentState(), "Shooting");
    EXPECT_NEAR(web->point.y, 0, 0.1f) << "the aim is on the ground ahead, not the owner's own back";
    EXPECT_GT(Vector3::Distance(web->point, owner->transform()->position()), 3.0f);
    std::vector<GameObject*> webs;
    // Webs come and go during the throw, so one look at the end could miss some. Each frame adds
    // the strands not seen before, and the total is the number thrown.
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        for (auto* strand : FindObjectsOfType<content::level::WebStrand>())
            if (std::find(webs.begin(), webs.end(), strand->gameObject()) == webs.end()) webs.push_back(strand->gameObject());
    }
    EXPECT_EQ(webs.size(), 2u) << "the throw's web and the rope its clip throws";
    EXPECT_FALSE(web->isActive);
    EXPECT_EQ(anim->currentState(), "Idle");
    Advance(1);
    EXPECT_TRUE(FindObjectsOfType<content::level::WebStrand>().empty()) << "webs go away";
}

// ---- the trees of the real world

class RoadsideTreesTest : public WorldFixture {};

TEST_F(RoadsideTreesTest, TreesStandAsleepOnGrassBesideTheCountryRoadsClearOfEveryPlaceAndRoad) {
    LoadLevel();
    // The layout is worked out again from the same table, so the spots can be checked without
    // asking the trees themselves.
    const auto layout = content::level::WorldLayout::From(
        content::level::WorldTable::Parse(*content::data::Table("world.json"), "world.json"));
    const std::vector<Vector2> spots = content::level::RoadsideTreeSpots(layout);
    EXPECT_GE(spots.size(), 15u);
    for (Vector2 p : spots) {
        for (const auto& [name, anchor] : layout.anchors)
            EXPECT_GE(Vector2::Distance(p, {anchor.position.x, anchor.position.z}), 30.0f) << name;
        for (const auto& edge : layout.roads.edges())
            for (size_t i = 1; i < edge.points.size(); ++i) {
                const Vector2 a = edge.points[i - 1], ab = edge.points[i] - a;
                // t is the share of the segment at which p lies closest, held between 0 and 1.
                // Unlike a distance to the road's edge, this one runs to the centre line; 9.99
                // rather than 10 leaves room for rounding.
                const float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / ab.sqrMagnitude());
                EXPECT_GE(Vector2::Distance(p, a + ab * t), 9.99f) << edge.name;
            }
    }
    // The trees get 60 steps to stir if they are going to; after that they must be asleep and
    // still at their first position.
    StepPhysics(60);
    auto trees = FindObjectsOfType<TreePhysics>();
    ASSERT_EQ(trees.size(), spots.size());
    for (TreePhysics* tree : trees) {
        EXPECT_TRUE(tree->RBody->IsSleeping()) << tree->HierarchyPath();
        EXPECT_LT(Vector3::Distance(tree->transform()->position(), tree->OriginalPosition), 1e-3f);
    }
    for (const LogRecord& r : engine().log().Captured()) EXPECT_NE(r.level, LogLevel::Error) << r.text;

    // A truck's weight at town speed knocks one over, and it is gone three seconds later.
    TreePhysics* tree = trees.front();
    const Vector3 base = tree->transform()->position();
    GameObject* ram = GameObject::Create("Truck");
    ram->set_tag("Player");
    // The box is 2 long, so from 4 m back its front is 3 m short of the tree's base and at 12 m/s
    // gets there in about 0.25 s.
    ram->transform()->set_position(base + Vector3{-4, 1.2f, 0});
    ram->AddComponent<BoxCollider>()->set_size({2, 1.6f, 2});
    auto* body = ram->AddComponent<Rigidbody>();
    body->set_mass(3500);
    body->set_velocity({12, 0, 0});
    float tilt = 0;
    // At 0.02 s a step, 200 steps are 4 s: enough for the run-up and the three seconds after it.
    // The largest tilt is kept because the tree's final pose need not show that it fell.
    for (int step = 0; step < 200 && !tree->Hit; ++step) {
        StepPhysics(1);
        tilt = std::max(tilt, Quaternion::Angle(tree->transform()->rotation(), tree->OriginalRotation));
    }
    EXPECT_TRUE(tree->Once);
    EXPECT_TRUE(tree->Hit);
    EXPECT_GT(tilt, 30.0f) << "it toppled before it went";
}

}  // namespace
}  // namespace fh::test
