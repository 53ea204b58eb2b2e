/*
 * Checks the sounds a manager plays through its audio source: clicks, chimes and footsteps as
 * overlapping one-shots, and the win sound as a separate object that is shown. The static Sounds
 * calls reach whichever manager Instance() gives, while other tests call the fixture's manager
 * directly. Clips are made in memory, with lengths chosen against the frame and the waits in the
 * tests.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "HeadlessFixture.h"
#include "common/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace fh::test {
namespace {

class SoundManagerTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameObject* go = Create("SoundManager");
        source = go->AddComponent<AudioSource>();
        // Keeps the source silent until a test asks for a sound.
        source->set_playOnAwake(false);
        manager = go->AddComponent<SoundManager>();
        manager->ButtonClickSound = Tone("Click", 0.2);
        manager->EnterTriggerSound = Tone("Chime", 0.5);
        manager->LeftFootSound = Tone("LeftFoot", 0.2);
        manager->RightFootSound = Tone("RightFoot", 0.2);
        win = Create("GameWinSound");
        // Hidden before its source is added, so the win sound can only start once the manager
        // shows the object.
        win->SetActive(false);
        auto* winSource = win->AddComponent<AudioSource>();
        winSource->set_clip(Tone("Win", 1.0));
        manager->GameWinSound = win;
    }
    static AudioClipPtr Tone(const char* name, double seconds) {
        // At 1000 samples a second, 0.2 s makes 200 samples. The level is constant, as only the
        // length matters to these tests.
        std::vector<float> samples(static_cast<size_t>(seconds * 1000), 0.5f);
        return std::make_shared<const AudioClip>(name, std::move(samples), 1000);
    }
    AudioSource* source = nullptr;
    SoundManager* manager = nullptr;
    GameObject* win = nullptr;
};

TEST_F(SoundManagerTest, ClicksAndChimesInOneFrameOverlapAndTheLastManagerMadeIsTheOneReached) {
    EXPECT_EQ(SoundManager::Instance(), manager);
    Sounds::PlayButtonClickSound();
    Sounds::PlayButtonClickSound();
    Sounds::PlayTriggerSound();
    EXPECT_EQ(source->oneShotCount(), 3);
    Step();
    EXPECT_EQ(source->oneShotCount(), 3) << "each lasts longer than a frame";

    GameObject* second = Create("SoundManager2");
    auto* other = second->AddComponent<AudioSource>();
    auto* newer = second->AddComponent<SoundManager>();
    newer->ButtonClickSound = Tone("Click", 0.2);
    // The second manager takes over as soon as it is added, with the first still alive.
    EXPECT_EQ(SoundManager::Instance(), newer);
    Sounds::PlayButtonClickSound();
    EXPECT_EQ(other->oneShotCount(), 1);
    Object::Destroy(second);
    Step();
    // Destroying the newest does not hand the role back to the first manager, though that one
    // still exists.
    EXPECT_EQ(SoundManager::Instance(), nullptr) << "a destroyed manager is never called";
    Sounds::PlayButtonClickSound();  // traced, nothing played
}

// Each step keeps its own random pitch while the source goes back to 1.
TEST_F(SoundManagerTest, FootstepsPlayAtARandomPitchWithinRangeUnderTheOtherSounds) {
    bool varied = false;
    for (int i = 0; i < 40; ++i) {
        manager->PlayFootSound(i % 2 == 0);
        // The newest one-shot is the last in the list, so its index is the count less one.
        const float pitch = source->oneShotPitch(source->oneShotCount() - 1);
        EXPECT_GE(pitch, SoundManager::kFootPitchMin);
        EXPECT_LE(pitch, SoundManager::kFootPitchMax);
        // A single pitch may fall close to 1 by chance, so it is enough that one of the 40 steps
        // differs by more than 0.01.
        varied = varied || std::abs(pitch - 1.0f) > 0.01f;
        EXPECT_FLOAT_EQ(source->oneShotGain(source->oneShotCount() - 1), 0.75f);
        EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
        EXPECT_FLOAT_EQ(source->volume(), 1.0f);
        // No frame passes inside the loop, so no step runs out by itself; stopping the source past
        // 20 keeps them from piling up.
        if (source->oneShotCount() > 20) source->Stop();
    }
    EXPECT_TRUE(varied);
}

// The quest's end calls it twice, about a second apart: one win is heard.
TEST_F(SoundManagerTest, AWinShowsTheWinSoundWhichASecondCallWhileItSoundsLeavesAlone) {
    manager->PlayGameWinSound();
    ASSERT_TRUE(win->activeSelf());
    AudioSource* winSource = win->GetComponent<AudioSource>();
    EXPECT_TRUE(winSource->isPlaying());
    Advance(0.5);
    manager->PlayGameWinSound();
    // Half a second was played before the second call. A restart would read near 0, and the clip's
    // full second leaves it still sounding.
    EXPECT_GT(winSource->time(), 0.4f) << "the sound is not started over";
    win->SetActive(false);  // as the content's object does when its sound is over
    manager->PlayGameWinSound();
    EXPECT_TRUE(winSource->isPlaying());
    EXPECT_LT(winSource->time(), 0.05f) << "the next win sounds from the top";
}

TEST_F(SoundManagerTest, AMissingClipOrSourceIsAWarningAndPlaysNothing) {
    manager->ButtonClickSound = nullptr;
    manager->PlayButtonClickSound();
    EXPECT_EQ(source->oneShotCount(), 0);
    // The foot clips stay set, so the missing source is the only reason the next step cannot
    // sound.
    manager->AudioPlayer = nullptr;
    manager->PlayFootSound(true);
    manager->GameWinSound = nullptr;
    manager->PlayGameWinSound();
    int warnings = 0, errors = 0;
    for (auto& r : engine().log().Captured()) {
        warnings += r.level == LogLevel::Warning && r.text.find("SoundManager \"SoundManager\": no ") == 0 ? 1 : 0;
        errors += r.level == LogLevel::Error ? 1 : 0;
    }
    // One warning for each missing piece: the click's clip, the source and the win object.
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace fh::test
