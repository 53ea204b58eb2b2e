/*
 * Checks a camera that follows timed keys, each holding a time, a position and a point to look at.
 * Poses are first read straight from the track for given times, then through a playing timeline,
 * where showing the parent object starts the cutscene from zero and the camera moves with the
 * director's clock.
 */
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "content/intro/CameraTrack.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh::test {
namespace {

using content::CameraTrack;

class CameraTrackTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        root = Create("Cutscene");
        // The parent stays inactive during the setup, so the director and the keys are in place
        // before a test shows it and playback begins.
        root->SetActive(false);
        timeline = root->AddComponent<PlayableDirector>();
        timeline->set_duration(10);
        timeline->set_wrapMode(PlayableDirector::WrapMode::Hold);
        GameObject* cam = Create("Camera", root->transform());
        track = cam->AddComponent<CameraTrack>();
        track->director = timeline;
        track->AddKey({0, {0, 10, 0}, {0, 0, 10}});
        track->AddKey({4, {40, 10, 0}, {40, 0, 10}});
        track->AddKey({10, {40, 30, 60}, {0, 0, 0}});
    }
    Vector3 CameraAt() const { return track->transform()->position(); }

    GameObject* root = nullptr;
    PlayableDirector* timeline = nullptr;
    CameraTrack* track = nullptr;
};

TEST_F(CameraTrackTest, StandsOnEachKeyAtItsTimeAndEasesBetween) {
    struct Case {
        double time;
        Vector3 position;
    };
    // Times before the first key or after the last give that key's pose. Time 7 is halfway between
    // the keys at 4 and 10, so its position is the midpoint (40, 20, 30).
    const Case cases[] = {
        {-1, {0, 10, 0}},  {0, {0, 10, 0}},   {2, {20, 10, 0}},     // halfway, eased in and out alike
        {4, {40, 10, 0}},  {7, {40, 20, 30}}, {10, {40, 30, 60}}, {12, {40, 30, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.time) + " s");
        Vector3 p = track->PoseAt(c.time).position;
        EXPECT_NEAR(p.x, c.position.x, 1e-4);
        EXPECT_NEAR(p.y, c.position.y, 1e-4);
        EXPECT_NEAR(p.z, c.position.z, 1e-4);
    }
    // Eased: a quarter of the way in time is less than a quarter of the way there.
    EXPECT_LT(track->PoseAt(1).position.x, 10);
}

TEST_F(CameraTrackTest, AKeyBeforeTheLastIsRefused) {
    // The last key is at 10 s, so one at 5 s would break the rising order. It is dropped, and the
    // error names the object by its path.
    EXPECT_FALSE(track->AddKey({5, {}, {}}));
    EXPECT_EQ(track->keys().size(), 3u);
    bool named = false;
    for (const auto& r : engine().log().Captured())
        if (r.level == LogLevel::Error && r.text.find("Cutscene/Camera") != std::string::npos) named = true;
    EXPECT_TRUE(named);
}

// Shown, it plays its timeline from the start and follows it frame by frame;
// shown again later, the cutscene plays again from its first key.
TEST_F(CameraTrackTest, ShownItPlaysFromTheStartEveryTime) {
    root->SetActive(true);
    EXPECT_TRUE(timeline->playing());
    // No frame has been stepped yet, so the camera must be placed on the first key by the showing
    // itself.
    EXPECT_EQ(CameraAt(), (Vector3{0, 10, 0}));
    Advance(4);
    EXPECT_NEAR(CameraAt().x, track->PoseAt(timeline->time()).position.x, 1e-4);
    EXPECT_GT(CameraAt().x, 30);
    // Both keys passed so far look along (0, -10, 10), whose normalised z is about 0.71, so 0.5
    // leaves some margin.
    EXPECT_GT(Vector3::Dot(track->transform()->forward(), Vector3{0, 0, 1}), 0.5f) << "it looks at the key's point";
    root->SetActive(false);
    Advance(1);
    root->SetActive(true);
    EXPECT_DOUBLE_EQ(timeline->time(), 0);
    EXPECT_EQ(CameraAt(), (Vector3{0, 10, 0}));
}

}  // namespace
}  // namespace fh::test
