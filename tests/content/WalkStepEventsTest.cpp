/*
 * Walks a farmer through physics steps and checks the foot sounds that come out, once at full
 * input and once at a stroll. Input on the mover sets the speed, WalkStepEvents turns walking into
 * steps for its receiver, and the sounds end up in a recording sound manager. Each pass clears the
 * recording, walks four seconds, then stops and expects silence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level/WalkStepEvents.h"
#include "common/SoundManager.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsFixture.h"
#include "world/FootStepsSounds.h"

namespace fh::test {
namespace {

using content::level::WalkStepEvents;

struct HeardSteps : SoundManager {
    std::vector<std::string> played;
    void PlayButtonClickSound() override { played.push_back("click"); }
    void PlayTriggerSound() override { played.push_back("trigger"); }
    void PlayGameWinSound() override { played.push_back("win"); }
    void PlayFootSound(bool right) override { played.push_back(right ? "right" : "left"); }
};

// A farmer on open ground whose steps are heard.
class WalkStepEventsTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground(400);
        heard = Create("SoundManager")->AddComponent<HeardSteps>();
        GameObject* farmer = At("Farmer", Vector3::zero());
        mover = farmer->AddComponent<CharacterMover>();
        auto* footsteps = farmer->AddComponent<FootStepsSounds>();
        walk = farmer->AddComponent<WalkStepEvents>();
        walk->receiver = footsteps;
        StepPhysics(2);
    }
    HeardSteps* heard = nullptr;
    CharacterMover* mover = nullptr;
    WalkStepEvents* walk = nullptr;
};

TEST_F(WalkStepEventsTest, FeetTakeTurnsAtTheWalkingCadenceAndStopWhenTheWalkerStops) {
    struct Case {
        float input;  // of 4 m/s
        float stepsPerSecond;
    };
    for (Case c : {Case{1.0f, 4.0f / 1.3f}, Case{0.35f, 1.4f / 0.78f}}) {
        SCOPED_TRACE(c.input);
        // Full input is 4 m/s, so 4 / 1.3 or about 3.08 steps a second; 0.35 gives 1.4 m/s and
        // about 1.79.
        EXPECT_NEAR(WalkStepEvents::StepsPerSecond(4 * c.input), c.stepsPerSecond, 1e-4f);
        heard->played.clear();
        mover->SetInput(c.input, 0);
        StepPhysics(200);  // 4 s; the first foot comes down half a stride in
        const auto steps = static_cast<float>(heard->played.size());
        if (c.input == 1.0f) {
            EXPECT_EQ(heard->played.front(), "right");
        }
        // The run expects 12.3 - 0.5 = 11.8 steps, give or take one, and the stroll about 6.7.
        EXPECT_NEAR(steps, 4 * c.stepsPerSecond - 0.5f, 1.0f);
        for (std::size_t i = 1; i < heard->played.size(); ++i)
            EXPECT_NE(heard->played[i], heard->played[i - 1]) << "step " << i;

        mover->SetInput(0, 0);
        StepPhysics(2);
        // Counted after two steps at zero input, so a last footfall while stopping is allowed.
        const std::size_t stopped = heard->played.size();
        StepPhysics(100);
        EXPECT_EQ(heard->played.size(), stopped) << "standing still, no steps";
    }
    // Clearing the recording does not touch this counter, so it holds both walks.
    EXPECT_EQ(walk->steps(), 12 + 7);  // a run's steps and a stroll's
    EXPECT_EQ(WalkStepEvents::StepsPerSecond(0), 0.0f);
}

}  // namespace
}  // namespace fh::test
