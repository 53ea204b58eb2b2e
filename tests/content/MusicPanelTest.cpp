// The menu's music window as built from its content, pressed from inside frames
// as the player's touches are: the music button opens it on the menu's playlist,
// the track line follows the player, next, play/pause and the volume work, the
// visualiser's circles pulse and change colour with the music, the jingles
// button steps its own speaker, and close puts the main menu back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "HeadlessFixture.h"
#include "common/SceneNames.h"
#include "content/menu/MenuPaths.h"
#include "content/menu/MenuScene.h"
#include "music/BarVisulization.h"
#include "music/MusicVisulizer.h"
#include "music/NowPlaying.h"
#include "navigation/InFrame.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace fh::test {
namespace {

namespace paths = content::menu;

class MusicPanelTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameObject* callerObject = Create("Caller");
        caller = callerObject->AddComponent<InFrame>();
        Object::DontDestroyOnLoad(callerObject);
        engine().RegisterScene(scenes::kMenu, scenes::kMenuName, content::BuildMenuScene);
        engine().LoadSceneNow(scenes::kMenu);
        Step();
        player = MusicPlayer::Instance();
        ASSERT_NE(player, nullptr);
    }

    // Presses `path` inside the next frame, then lets one more frame show the result.
    void Press(const char* path) {
        caller->action = [path] { ASSERT_TRUE(UI::Press(path)) << path; };
        Step(2);
    }

    static std::string NowPlayingLine() { return UI::Find(paths::kNowPlayingPath)->GetComponent<Text>()->text(); }

    std::string Expected() const {
        return std::to_string(player->currentTrack() + 1) + ".  " + player->currentClip()->name() + " (" +
               NowPlaying::SecondsToMS(player->playTime()) + "/" + NowPlaying::SecondsToMS(player->clipLength()) + ")";
    }

    std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        for (auto& r : engine().log().Captured())
            if (r.level != LogLevel::Info && r.category == "log") out.push_back(r.text);
        return out;
    }

    InFrame* caller = nullptr;
    MusicPlayer* player = nullptr;
};

TEST_F(MusicPanelTest, TheMusicButtonOpensThePlayersWindowAndItsControlsWork) {
    EXPECT_FALSE(UI::Find(paths::kMusicWindowPath)->activeSelf());
    Press(paths::kMusicPath);
    ASSERT_TRUE(UI::Find(paths::kMusicWindowPath)->activeInHierarchy());
    EXPECT_EQ(player->currentTrack(), 0);
    EXPECT_EQ(NowPlayingLine(), "1.  Barn Door Morning (00:00/00:19)");
    auto* progress = UI::Find("Canvas/MusicWindow/MusicLength")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(progress->maxValue(), player->clipLength());

    Press(paths::kMusicNextPath);
    EXPECT_EQ(player->currentTrack(), 1);
    EXPECT_EQ(player->currentClip()->name(), "Hayloft Shuffle");
    Step(60);
    EXPECT_EQ(NowPlayingLine(), Expected());
    EXPECT_EQ(NowPlayingLine().substr(0, 25), "2.  Hayloft Shuffle (00:0");

    Press(paths::kMusicPlayPausePath);
    EXPECT_TRUE(player->isPaused());
    const float held = player->playTime();
    Step(30);
    EXPECT_EQ(player->playTime(), held);
    Press(paths::kMusicPlayPausePath);
    EXPECT_TRUE(player->isPlaying());
    Press(paths::kMusicPreviousPath);
    EXPECT_EQ(player->currentTrack(), 0);

    auto* volume = UI::Find("Canvas/MusicWindow/VolumeSlider")->GetComponent<Slider>();
    caller->action = [volume] { volume->set_value(0.8f); };  // as a drag of the slider sets it
    Step();
    EXPECT_EQ(player->volume(), 0.8f);
    EXPECT_EQ(player->source->volume(), 0.8f);

    auto* bars = UI::Find("Canvas/MusicWindow/JingleSpeaker")->GetComponent<BarVisulization>();
    Press(paths::kMusicJinglesPath);
    AudioSource* jingles = bars->GetComponent<AudioSource>();
    EXPECT_EQ(bars->index, 1);
    EXPECT_EQ(jingles->clip(), bars->clips[1]);
    EXPECT_TRUE(jingles->isPlaying());
    EXPECT_NE(jingles, player->source.get()) << "the jingles have a speaker of their own";

    Press(paths::kMusicClosePath);
    EXPECT_FALSE(UI::Find(paths::kMusicWindowPath)->activeSelf());
    EXPECT_TRUE(UI::Find("Canvas/MainMenuWindow")->activeInHierarchy());
    EXPECT_TRUE(player->isPlaying()) << "the music plays on with the window closed";
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

// Over two seconds of the menu's track the circles' size and colour move with
// the top of the spectrum, enough to be seen.
TEST_F(MusicPanelTest, TheVisualiserPulsesWithTheMusic) {
    Press(paths::kMusicPath);
    auto* viz = player->GetComponent<MusicVisulizer>();
    ASSERT_NE(viz, nullptr);
    EXPECT_EQ(viz->GetComponent<AudioSource>(), player->source.get()) << "it reads the music's own source";
    Transform* big = viz->bigCircleTransform->transform();
    float lowest = 10, highest = 0, hueLow = 10, hueHigh = 0;
    for (int i = 0; i < 120; ++i) {
        Step();
        lowest = std::min(lowest, big->localScale().x);
        highest = std::max(highest, big->localScale().x);
        const Color c = viz->bigCircle->color();
        hueLow = std::min(hueLow, c.r + c.g + c.b);
        hueHigh = std::max(hueHigh, c.r + c.g + c.b);
    }
    EXPECT_NEAR(lowest, viz->size, 0.02f) << "quiet moments show the circles at rest";
    EXPECT_GT(highest - lowest, 0.15f) << "a pulse the eye can see: 15 % of the circle's size";
    EXPECT_GT(hueHigh - hueLow, 0.05f);
}

}  // namespace
}  // namespace fh::test
