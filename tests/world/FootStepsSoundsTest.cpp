/*
 * Checks that each foot plays its own sound through the SoundManager in the scene, and that the
 * component raises the GameManager's flag one time, about a second after it starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "level/GameManager.h"
#include "common/SoundManager.h"
#include "world/FootStepsSounds.h"

namespace fh::test {
namespace {

// Keeps the calls as words in the order they came, so one comparison catches a wrong, missing or
// extra sound.
struct HeardSteps : SoundManager {
    std::vector<std::string> played;
    void PlayButtonClickSound() override { played.push_back("click"); }
    void PlayTriggerSound() override { played.push_back("trigger"); }
    void PlayGameWinSound() override { played.push_back("win"); }
    void PlayFootSound(bool right) override { played.push_back(right ? "right" : "left"); }
};

class FootStepsSoundsTest : public HeadlessFixture {};

TEST_F(FootStepsSoundsTest, EachFootPlaysItsOwnStepThroughTheSoundInterface) {
    auto* heard = Create("SoundManager")->AddComponent<HeardSteps>();
    auto* steps = Create("Farmer")->AddComponent<FootStepsSounds>();
    steps->Call("RightFootSound");  // as the walk's events call them
    steps->Call("LeftFootSound");
    steps->RightFootSound();
    EXPECT_EQ(heard->played, (std::vector<std::string>{"right", "left", "right"}));
}

TEST_F(FootStepsSoundsTest, OneSecondAfterItStartsItSetsTheGameControllersFlagOnce) {
    auto* game = Create("GameManager")->AddComponent<GameManager>();
    Create("Farmer")->AddComponent<FootStepsSounds>();
    // Cleared once both components exist, so a true seen later comes from the timer. The two
    // advances, 0.95 s and 1.05 s in total, bracket the one second.
    game->isplayerbool = false;
    Advance(0.95);
    EXPECT_FALSE(game->isplayerbool);
    Advance(0.1);
    EXPECT_TRUE(game->isplayerbool);
    // Cleared again so that a repeating timer would show within the next three seconds.
    game->isplayerbool = false;
    Advance(3);
    EXPECT_FALSE(game->isplayerbool);
}

}  // namespace
}  // namespace fh::test
