/*
 * Checks which virtual camera a CameraRig picks and how its own transform travels there. Tests
 * change priority, enabled state or existence of the cameras, then Step, since the rig chooses and
 * moves during the frame. Cameras stand at clearly different positions, so the rig's position
 * alone tells a cut from a blend.
 */
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "platform/CountingNew.h"
#include "platform/animation/CameraRig.h"
#include "platform/animation/VirtualCamera.h"

using namespace fh;

namespace {

class CameraRigTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        rig = Create("CutSceneCamera")->AddComponent<CameraRig>();
        rig->set_defaultBlendTime(1.0f);
        a = AddCamera("A", {0, 0, 0}, 10);
        // A outranks B, 10 to 5, so a test has to raise B before it goes live.
        b = AddCamera("B", {10, 0, 0}, 5);
    }
    VirtualCamera* AddCamera(const char* name, Vector3 at, int priority) {
        GameObject* go = Create(name);
        go->transform()->set_position(at);
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->set_priority(priority);
        return cam;
    }
    Vector3 RigPosition() { return rig->transform()->position(); }

    CameraRig* rig = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
};

}  // namespace

TEST_F(CameraRigTest, TheHighestPriorityIsLiveAndTheFirstOneIsACut) {
    Step();
    EXPECT_EQ(rig->activeVirtualCamera(), a);
    EXPECT_FALSE(rig->isBlending());
    EXPECT_EQ(RigPosition(), (Vector3{0, 0, 0}));
}

TEST_F(CameraRigTest, RaisingAPriorityBlendsOverTheDefaultBlendTime) {
    Step();
    b->set_priority(20);
    Step(30);  // half of the 1 s blend
    EXPECT_EQ(rig->activeVirtualCamera(), b);
    EXPECT_TRUE(rig->isBlending());
    EXPECT_NEAR(rig->blendFraction(), 0.5f, 1e-3f);
    EXPECT_NEAR(RigPosition().x, 5.0f, 1e-2f);  // eased, symmetric about the middle
    // 61 frames in all, one more than the 60 of the blend, so rounding in the summed frame times
    // cannot leave it unfinished.
    Step(31);
    EXPECT_FALSE(rig->isBlending());
    EXPECT_NEAR(RigPosition().x, 10.0f, 1e-4f);
}

TEST_F(CameraRigTest, ATieGoesToTheNewestAndDisablingHandsBack) {
    Step();
    rig->set_defaultBlendTime(0);
    // Same priority as A but created later, which is what decides the tie.
    VirtualCamera* c = AddCamera("C", {0, 5, 0}, 10);
    Step();
    EXPECT_EQ(rig->activeVirtualCamera(), c);
    EXPECT_EQ(RigPosition(), (Vector3{0, 5, 0}));  // zero blend time cuts
    c->set_enabled(false);
    Step();
    EXPECT_EQ(rig->activeVirtualCamera(), a);
}

TEST_F(CameraRigTest, AFollowingCameraTracksItsTargetAndAimsAtItsLookAt) {
    GameObject* truck = Create("Truck");
    truck->transform()->set_position({100, 0, 50});
    b->set_follow(truck->transform());
    b->set_lookAt(truck->transform());
    b->set_followOffset({0, 3, -8});
    b->set_priority(50);
    rig->set_defaultBlendTime(0);
    Step();
    // Target plus offset: 100 + 0, 0 + 3, 50 - 8. With no blend time the rig is there in the same
    // frame.
    EXPECT_EQ(RigPosition(), (Vector3{100, 3, 42}));
    Vector3 toTruck = (Vector3{100, 0, 50} - RigPosition()).normalized();
    EXPECT_NEAR(Vector3::Angle(rig->transform()->forward(), toTruck), 0.0f, 0.05f);
}

TEST_F(CameraRigTest, PlacingTheCameraEachFrameAllocatesNothing) {
    Step();
    b->set_priority(20);
    Step();  // blending to B
    ASSERT_TRUE(rig->isBlending());
    const long long before = test::Allocations();
    // Called directly, so the count covers the rig's own work and not the rest of a frame.
    rig->LateUpdate();
    rig->LateUpdate();
    EXPECT_EQ(test::Allocations() - before, 0);
    EXPECT_EQ(rig->activeVirtualCamera(), b);
}

TEST_F(CameraRigTest, LosingTheLiveCameraBlendsBackWhetherItIsDisabledOrDestroyed) {
    for (bool destroy : {false, true}) {
        VirtualCamera* cut = AddCamera(destroy ? "Destroyed" : "Disabled", {0, 0, 40}, 30);
        rig->set_defaultBlendTime(0);
        Step();
        ASSERT_EQ(rig->activeVirtualCamera(), cut);
        // Set only now: the new camera had to take over by a cut, while losing it has to blend.
        rig->set_defaultBlendTime(1.0f);
        if (destroy)
            Object::Destroy(cut->gameObject());
        else
            cut->set_enabled(false);
        // Two frames into a 60 frame blend the rig is still near z = 40. A cut to A would put it
        // at 0, so z above 30 shows that the blend starts from the lost camera's place, even when
        // its object is gone.
        Step(2);
        EXPECT_EQ(rig->activeVirtualCamera(), a) << (destroy ? "destroyed" : "disabled");
        EXPECT_TRUE(rig->isBlending()) << (destroy ? "destroyed" : "disabled");
        EXPECT_GT(RigPosition().z, 30.0f) << (destroy ? "destroyed" : "disabled");
        // Lets the blend run out, so the second round starts from A at rest.
        Step(60);
    }
}
