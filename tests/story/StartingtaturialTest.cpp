/*
 * Runs the opening tour on a small hand-built level and follows its shots by time. Starting it
 * logs a line with the current index; each later shot raises the index, switches on one more
 * camera and changes the caption. The fifth shot swaps the tour's root for the gameplay's.
 * Deadlines are checked from both sides, one frame before and on the frame itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "story/Startingtaturial.h"

namespace fh::test {
namespace {

// Six cameras (the first on screen already), the captions, the tour's and the
// gameplay's roots. The tour is started from inside a frame, as the level does.
class StartingtaturialTest : public HeadlessFixture {
protected:
    // The counts are parameters so that a test can supply fewer cameras or captions than the tour
    // has shots.
    void Build(int cameras, int captions) {
        GameObject* root = Create("Level");
        // The component sits beside the taturioal root, not under it, so hiding that root at the
        // end does not deactivate the component's own object.
        tour = Create("Tour", root->transform())->AddComponent<Startingtaturial>();
        tour->taturioal = Create("taturioal", root->transform());
        tour->Gmeplay = Create("Gmeplay", root->transform());
        tour->Gmeplay->SetActive(false);
        for (int i = 0; i < cameras; ++i) {
            GameObject* cam = Create("CAM" + std::to_string(i), tour->taturioal->transform());
            cam->SetActive(i == 0);
            tour->CAM.push_back(cam);
        }
        tour->CutsceneSubtitleBox = Create("CutsceneSubtitleBox", tour->taturioal->transform());
        text = Create("CutsceneSubtitleText", tour->CutsceneSubtitleBox->transform())->AddComponent<Text>();
        tour->CutsceneSubtitleText = text;
        for (int i = 0; i < captions; ++i) tour->CutsceneSubtitle.push_back("caption " + std::to_string(i));
        text->set_text("caption 0");
        Step();
    }
    // Starts the tour in the next frame's scheduled work; returns that frame's time.
    double StartInFrame() {
        // A zero delay makes the call part of the next frame's scheduled work, so the time
        // returned is the one the shots are counted from.
        tour->Invoke("StartTour", 0);
        Step();
        return engine().time().time;
    }
    // Whole frames until the scaled time is one frame short of `t`.
    void RunToJustBefore(double t) {
        while (engine().time().time + 1.0 / 60 + 1e-6 < t) Step();
    }
    std::vector<std::string> TourLines() const {
        std::vector<std::string> out;
        for (const std::string& line : LogLines())
            if (line.rfind("sss", 0) == 0) out.push_back(line);
        return out;
    }
    // Counts each camera's own active flag, so the total still holds after the last shot has
    // hidden their common root.
    int CamerasOn() const {
        int on = 0;
        for (const auto& cam : tour->CAM) on += cam->activeSelf() ? 1 : 0;
        return on;
    }
    bool Ended() const { return !tour->taturioal->activeSelf() && tour->Gmeplay->activeSelf(); }

    Startingtaturial* tour = nullptr;
    Text* text = nullptr;
};

TEST_F(StartingtaturialTest, EachShotComesSixSecondsAfterTheLastAndTheFifthEndsTheTour) {
    Build(6, 6);
    const double started = StartInFrame();
    EXPECT_EQ(TourLines(), std::vector<std::string>{"sss0"});
    for (int shot = 1; shot <= 5; ++shot) {
        SCOPED_TRACE("shot " + std::to_string(shot));
        // Deadlines are measured from the start, not from the previous shot, so drift would show.
        // Shot 2 is due at 12 s; one frame earlier the index is 1 and two cameras are on.
        RunToJustBefore(started + Startingtaturial::kShotSeconds * shot);
        EXPECT_EQ(tour->index, shot - 1);
        EXPECT_EQ(CamerasOn(), shot) << "not yet";
        EXPECT_FALSE(tour->Gmeplay->activeSelf());
        Step();
        EXPECT_EQ(tour->index, shot);
        EXPECT_TRUE(tour->CAM[static_cast<size_t>(shot)]->activeSelf());
        EXPECT_EQ(CamerasOn(), shot + 1) << "earlier cameras stay on";
        EXPECT_EQ(text->text(), "caption " + std::to_string(shot));
        EXPECT_TRUE(tour->CutsceneSubtitleBox->activeSelf());
        EXPECT_EQ(Ended(), shot == 5);
    }
    EXPECT_EQ(TourLines(), (std::vector<std::string>{"sss0", "sss1", "sss2", "sss3", "sss4", "sss5"}));
    // Twenty seconds is more than three shot lengths, enough for a leftover run to log a seventh
    // line.
    Advance(20);
    EXPECT_EQ(TourLines().size(), 6u) << "the tour is over: no run is left waiting";
    EXPECT_EQ(tour->index, 5);
}

TEST_F(StartingtaturialTest, StartedAgainAfterItsEndItEndsAtOnce) {
    Build(6, 6);
    // Puts the index where a finished tour leaves it.
    tour->index = 5;
    tour->taturioal->SetActive(true);
    StartInFrame();
    EXPECT_TRUE(Ended()) << "in the frame it was started, with no wait";
    EXPECT_EQ(TourLines(), std::vector<std::string>{"sss5"});
    // Just the camera that Build switched on: ending at once shows no further shot.
    EXPECT_EQ(CamerasOn(), 1);
}

// Pausing the game holds the tour: its shots count scaled time.
TEST_F(StartingtaturialTest, APausedGameHoldsTheTour) {
    Build(6, 6);
    StartInFrame();
    Time::set_timeScale(0);
    Advance(10);
    EXPECT_EQ(tour->index, 0);
    Time::set_timeScale(1);
    // A little over one shot length and well short of two, so exactly one shot is due if the
    // paused 10 s did not count.
    Advance(6.1);
    EXPECT_EQ(tour->index, 1);
}

// Arrays shorter than the tour: an error naming the field, the other shots go on.
TEST_F(StartingtaturialTest, ShortArraysAreNamedAndTheTourStillEnds) {
    // Cameras exist for shots 0 to 2 and captions for 0 and 1, so shots 3 to 5 lack both.
    Build(3, 2);
    StartInFrame();
    // The fifth shot is due at 30 s, so the tour has just ended.
    Advance(31);
    EXPECT_TRUE(Ended());
    bool named = false;
    for (const auto& r : engine().log().Captured())
        if (r.level == LogLevel::Error && r.text.find("Startingtaturial.CAM[3]") != std::string::npos) named = true;
    EXPECT_TRUE(named);
    EXPECT_EQ(text->text(), "caption 1") << "shots without a caption keep the last one";
}

}  // namespace
}  // namespace fh::test
