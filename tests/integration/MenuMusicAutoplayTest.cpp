// The built-in player's look round the music window at the first menu of a run:
// it opens it from the main menu, goes on one track, closes it, and then plays on
// to the loading screen as on any visit. Later visits leave the music alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "app/autoplay/MenuAutoplay.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "content/menu/MenuPaths.h"
#include "menu/MainMenuController.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"

namespace fh {
namespace {

class MenuMusicAutoplayTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        content::RegisterScenes(engine());
    }

    // Plays the menu until its loading screen is up, or a minute has gone; the
    // music player's track is noted each frame.
    void PlayToTheLoader() {
        MainMenuController* menu = MainMenuController::Instance();
        ASSERT_NE(menu, nullptr);
        const double limit = engine().time().unscaledTime + 60;
        while (engine().time().unscaledTime < limit && !(menu->Loader && menu->Loader->activeSelf())) {
            engine().Step();
            autoplay.Tick(engine());
            if (const MusicPlayer* player = MusicPlayer::Instance()) highestTrack = std::max(highestTrack, player->currentTrack());
        }
        ASSERT_TRUE(menu->Loader && menu->Loader->activeSelf()) << "the menu was not left";
    }

    std::vector<std::string> MenuSteps() const {
        std::vector<std::string> steps;
        for (const std::string& line : TraceLines("autoplay"))
            if (line.find("music") != std::string::npos || line.find("next track") != std::string::npos)
                steps.push_back(line);
        return steps;
    }

    app::MenuAutoplay autoplay;
    int highestTrack = -1;
};

TEST_F(MenuMusicAutoplayTest, TheFirstMenuOfARunLooksRoundTheMusicWindowThenPlaysOn) {
    engine().LoadSceneNow(scenes::kMenu);
    PlayToTheLoader();
    EXPECT_EQ(MenuSteps(), (std::vector<std::string>{"menu: opens the music window",
                                                     "menu: next track after \"Barn Door Morning\"",
                                                     "menu: closes the music window"}));
    EXPECT_EQ(highestTrack, 1) << "next was pressed once";
    EXPECT_FALSE(UI::Find(content::menu::kMusicWindowPath)->activeSelf());
    EXPECT_EQ(autoplay.stuckVisits(), 0);
}

TEST_F(MenuMusicAutoplayTest, ALaterMenuOfTheRunLeavesTheMusicAlone) {
    engine().LoadSceneNow(scenes::kMenu);  // the run's first menu, with the welcome prize
    engine().LoadSceneNow(scenes::kMenu);
    PlayToTheLoader();
    EXPECT_TRUE(MenuSteps().empty());
    EXPECT_EQ(highestTrack, 0);
}

}  // namespace
}  // namespace fh
