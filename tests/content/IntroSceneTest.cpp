// Scene 2 as the content builds it: the intro flies its camera and shows its
// titles for its whole length, then the menu loads; from the second run the skip
// button is up and takes the player straight on.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "content/intro/CameraTrack.h"
#include "content/intro/IntroScene.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "story/CutsceneLoader.h"

namespace fh::test {
namespace {

// Each test gets its own engine from the fixture. Load fills the three pointers, so nothing here
// may be read before it has run.
class IntroSceneTest : public HeadlessFixture {
protected:
    void Load() {
        content::RegisterScenes(engine());
        engine().LoadSceneNow(scenes::kIntro);
        Step();
        loader = UI::Find("CutsceneLoader")->GetComponent<CutsceneLoader>();
        camera = UI::Find("CutSceneObjects/IntroCamera")->GetComponent<content::CameraTrack>();
        caption = UI::Find("CutSceneObjects/TitleCanvas/Caption")->GetComponent<Text>();
    }
    // Read from the engine on each call, because the active scene changes while a test waits for
    // the menu.
    int Scene() { return engine().activeScene()->buildIndex(); }

    CutsceneLoader* loader = nullptr;
    content::CameraTrack* camera = nullptr;
    Text* caption = nullptr;
};

TEST_F(IntroSceneTest, TheFirstRunPlaysTheWholeIntroThenTheMenuLoads) {
    Load();
    // Load has already made one step, so the intro's length is measured from this reading and not
    // from zero.
    const double started = engine().time().time;
    EXPECT_FLOAT_EQ(loader->LoadAfterTime, content::kIntroLength);
    EXPECT_DOUBLE_EQ(loader->director->duration(), content::kIntroLength) << "the timeline is the intro";
    EXPECT_FALSE(UI::Find(content::kIntroSkipPath)->activeSelf());
    const Vector3 first = camera->transform()->position();
    const std::string firstCaption = caption->text();
    Advance(content::kIntroLength / 2);
    EXPECT_GT(Vector3::Distance(camera->transform()->position(), first), 50.0f) << "the camera flies";
    EXPECT_NE(caption->text(), firstCaption) << "the titles change";
    while (engine().time().time + 1.0 / 60 + 1e-6 < started + content::kIntroLength) Step();
    // The loop above stops on the frame whose successor reaches the end. The 1e-6 absorbs rounding
    // in the summed clock, so the loader is still hidden here and the single Step below must show
    // it.
    EXPECT_FALSE(UI::Find(content::kIntroLoaderPath)->activeSelf());
    Step();
    EXPECT_TRUE(UI::Find(content::kIntroLoaderPath)->activeSelf());
    // At most 120 frames, 2 s at 60 a second. A menu that never loads fails the check below
    // instead of hanging the test.
    for (int frame = 0; frame < 120 && Scene() != scenes::kMenu; ++frame) Step();
    EXPECT_EQ(Scene(), scenes::kMenu);
}

TEST_F(IntroSceneTest, LaterRunsOfferTheSkipWhichGoesStraightToTheMenu) {
    Load();
    // After the restart the scene is loaded again and Load looks up its pointers afresh; those of
    // the first run are not used again.
    Restart();
    Load();
    ASSERT_TRUE(UI::Find(content::kIntroSkipPath)->activeSelf());
    Advance(2);
    ASSERT_TRUE(UI::Press(content::kIntroSkipPath));
    for (int frame = 0; frame < 120 && Scene() != scenes::kMenu; ++frame) Step();
    EXPECT_EQ(Scene(), scenes::kMenu);
    // The 2 s advance and up to 120 frames of waiting come to about 4 s, which stays under this
    // limit.
    EXPECT_LT(engine().time().time, 5.0) << "long before the intro's end";
}

}  // namespace
}  // namespace fh::test
