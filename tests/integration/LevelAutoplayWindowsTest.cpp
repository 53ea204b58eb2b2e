// The built-in player in the real level with windows that stop the game's clock:
// the stunt mode's prompt, which comes once at any moment, is put off and the quest
// goes on; a window it does not know holds the quest, which is then stuck.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "app/autoplay/LevelAutoplay.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "content/level/LevelScene.h"
#include "level/GameManager.h"
#include "navigation/InFrame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace fh {
namespace {

class LevelAutoplayWindowsTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameObject* callerObject = Create("Caller");
        caller = callerObject->AddComponent<test::InFrame>();
        Object::DontDestroyOnLoad(callerObject);
        content::RegisterScenes(engine());
        content::level::ChooseLevel(0);
        engine().LoadSceneNow(scenes::kLevel);
        game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
    }

    void Play(double seconds) {
        const double until = engine().time().unscaledTime + seconds;
        while (engine().time().unscaledTime < until) {
            engine().Step();
            autoplay.Tick(engine());
        }
    }
    // Runs `action` in the next frame, as the component that calls it would.
    void InNextFrame(std::function<void()> action) {
        caller->action = std::move(action);
        engine().Step();
        autoplay.Tick(engine());
    }

    test::InFrame* caller = nullptr;
    GameManager* game = nullptr;
    app::LevelAutoplay autoplay;
};

TEST_F(LevelAutoplayWindowsTest, TheStuntModePromptIsPutOffAndTheQuestGoesOn) {
    Play(10);
    InNextFrame([this] { game->ToggleSecretModePromptWindow(true); });
    ASSERT_TRUE(game->SecretModePromptWindow->activeSelf());
    ASSERT_EQ(Time::timeScale(), 0.0f);
    const double gameTime = engine().time().time;
    Play(3);
    EXPECT_FALSE(game->SecretModePromptWindow->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_GT(engine().time().time, gameTime + 1) << "the game's clock did not run again";
}

// The pause window stops the game's clock and only this player's way out of the
// level presses on from it: left up, it holds the quest until the real clock says stuck.
TEST_F(LevelAutoplayWindowsTest, AQuestHeldWithTheClockStoppedIsStuckInTime) {
    Play(10);
    InNextFrame([this] { game->PauseGame(); });
    ASSERT_EQ(Time::timeScale(), 0.0f);
    Play(app::LevelAutoplay::kQuestLimit - 20);
    EXPECT_EQ(autoplay.stuckQuests(), 0);
    Play(30);
    EXPECT_EQ(autoplay.stuckQuests(), 1);
}

}  // namespace
}  // namespace fh
