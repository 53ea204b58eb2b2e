/*
 * Checks the jointed figure that people in the level are made of, and its ragdoll. One test drops
 * and pushes the doll and looks at whether its parts stay joined on the ground; the other changes
 * the animator's state and reads where the head and legs went. Both reach the parts by index, so
 * the order of kFigureParts matters here.
 */
#include "content/level/Figures.h"

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"

namespace fh::test {
namespace {

using content::level::AddFigure;
using content::level::AddRagdoll;
using content::level::Figure;
using content::level::FigureMeshes;
using content::level::kFigureParts;
using content::level::PoseFigure;

class FiguresTest : public PhysicsTest {
protected:
    FigureMeshes meshes;
};

TEST_F(FiguresTest, TheRagdollHasTheFiguresPartsInOrderAndHoldsTogetherWhenItFalls) {
    Ground();
    GameObject* walker = At("Walker", {0, 0, 0});
    Figure body = AddFigure(meshes, *walker, "CharacterModel", {});
    Figure doll = AddRagdoll(meshes, *walker, "RagDoll", {});
    ASSERT_EQ(body.model->transform()->childCount(), doll.model->transform()->childCount());
    // Index i must mean the same part in the figure and in the doll.
    for (size_t i = 0; i < kFigureParts.size(); ++i) {
        EXPECT_EQ(doll.model->transform()->GetChild(static_cast<int>(i))->name(), kFigureParts[i]);
        EXPECT_EQ(body.model->transform()->GetChild(static_cast<int>(i))->name(), kFigureParts[i]);
    }
    EXPECT_FALSE(doll.model->activeSelf()) << "a ragdoll waits hidden";

    // Shown a little above the ground and pushed: it falls in a heap, joined.
    walker->transform()->set_position({0, 0.5f, 0});
    // The walker is lifted before the doll is shown, so its bodies start clear of the ground.
    doll.model->SetActive(true);
    Steps(1);
    doll.parts[0]->GetComponent<Rigidbody>()->AddForce({0, 0, 3000});
    Steps(150);
    const Vector3 torso = doll.parts[0]->transform()->position();
    // Starts at 1 because part 0 is the torso, from which the others are measured.
    for (size_t i = 1; i < kFigureParts.size(); ++i) {
        EXPECT_TRUE(doll.parts[i]->GetComponent<CharacterJoint>()->isConnected()) << kFigureParts[i];
        EXPECT_LT(Vector3::Distance(doll.parts[i]->transform()->position(), torso), 1.0f)
            << kFigureParts[i] << " stays at its joint";
    }
    EXPECT_LT(torso.y, 0.6f) << "it lies on the ground";
    EXPECT_GT(torso.y, -0.1f) << "not through it";
}

TEST_F(FiguresTest, ThePoseFollowsTheAnimatorsState) {
    GameObject* walker = At("Walker", {0, 0, 0});
    Figure body = AddFigure(meshes, *walker, "CharacterModel", {});
    auto* animator = walker->AddComponent<Animator>();
    for (const char* s : {"Idle", "Walk", "FallFront", "FallBack"}) animator->AddState(s, 1.0f, true);
    // Called once; the later changes of state must show in the parts without another call.
    PoseFigure(*walker, body, *animator);
    Transform* head = body.parts[1]->transform();

    animator->Play("FallFront");
    Advance(0.5);
    EXPECT_GT(head->position().z, 1.2f) << "face down, the head ahead of the feet";
    EXPECT_LT(head->position().y, 0.6f);

    animator->Play("FallBack");
    Advance(0.5);
    EXPECT_LT(head->position().z, -1.2f) << "on its back, the head behind";

    animator->Play("Walk");
    // The state lasts 1 s, so 0.25 s is a quarter of the loop.
    Advance(0.25);  // a quarter stride: the legs wide apart
    EXPECT_NEAR(head->position().y, 1.65f, 0.01f) << "standing again";
    const float left = body.parts[4]->transform()->localEulerAngles().x;
    const float right = body.parts[5]->transform()->localEulerAngles().x;
    // DeltaAngle takes the short way round: legs at 359 and 1 degrees are 2 apart, where plain
    // subtraction would give 358 and pass.
    EXPECT_GT(std::abs(Mathf::DeltaAngle(left, right)), 40.0f) << "one leg forward, the other back";
}

}  // namespace
}  // namespace fh::test
