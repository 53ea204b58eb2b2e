// The notice zones and the turn arrows: one panel each, shown on the player's
// entry and hidden a few seconds after the player has left.
#include "RoadFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "story/Arrowmanager.h"
#include "story/NotificationGame.h"

namespace fh::test {
namespace {

// One panel serves the zones of a test. The picture and the panel marker start switched off, so
// finding them on proves that an entry did it.
class NotificationGameTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        GameObject* panel = Create("NoticePanel");
        picture = Create("Picture", panel->transform())->AddComponent<Image>();
        picture->set_enabled(false);
        text = Create("Text", panel->transform())->AddComponent<Text>();
        shown = Create("NoticeShown");
        shown->SetActive(false);
    }
    // Builds a notice zone at the origin with the given flags set through member pointers. The
    // default of 19 pictures reaches index 18, the highest a case expects. The closing step gives
    // the new component a frame before anyone enters.
    NotificationGame* Notice(std::vector<bool NotificationGame::*> flags, int pictures = 19) {
        auto* n = Zone<NotificationGame>("Road/Notice", {0, 0, 0});
        for (auto flag : flags) n->*flag = true;
        // The index is part of the sprite name, so "notice11" tells a test that entry 11 was
        // chosen.
        for (int i = 0; i < pictures; ++i) n->spritesnotifications.push_back({"notice" + std::to_string(i), {64, 64}});
        n->nodtificationimage = picture;
        n->notificationtext = text;
        n->isactivee = shown;
        Step();
        return n;
    }
    Image* picture = nullptr;
    Text* text = nullptr;
    GameObject* shown = nullptr;
};

TEST_F(NotificationGameTest, TheFirstFlagInTestOrderChoosesTheNotice) {
    using N = NotificationGame;
    struct Case {
        std::vector<bool N::*> flags;
        int picture;  // -1: none chosen
        const char* text;
    };
    // The order of a flag list has no effect, as the flags are set before the entry. Parking with
    // animals gives picture 0, so animals are tested before parking; the angry goat (16) comes
    // before the happy cow (17), and that before the happy goat (18).
    const Case cases[] = {
        {{&N::snowarea}, 11, "snow area ahead"},
        {{&N::parkingarea, &N::isAnimalsarea}, 0, "Animals Area Becarefull"},
        {{&N::happymoodcow, &N::aungrymoodgoat}, 16, "You gone a kill me"},
        {{&N::happymoodgoat}, 18, "You Save me "},
        {{&N::happymoodgoat, &N::happymoodcow}, 17, "You Save me "},
        {{}, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case puts a new zone at the same place. This works because the previous zone has
        // switched its own object off by the end of its case.
        NotificationGame* n = Notice(c.flags);
        EnterWith(cow, n);
        EXPECT_FALSE(shown->activeSelf()) << "another tag shows nothing";
        EnterWith(truck, n);
        EXPECT_TRUE(shown->activeSelf());
        // Without a flag the panel still opens, but with no picture and an empty text.
        EXPECT_EQ(picture->enabled(), c.picture >= 0);
        if (c.picture >= 0) {
            EXPECT_EQ(picture->sprite().name, "notice" + std::to_string(c.picture));
        }
        EXPECT_EQ(text->text(), c.text);
        // Gone 3 s after the player has left, with or without a notice.
        Leave(cow);
        // Four seconds is longer than the 3 s delay, so a hide scheduled by the cow would have
        // shown itself by now.
        Step(60 * 4);
        EXPECT_TRUE(n->gameObject()->activeSelf()) << "the cow's leaving schedules nothing";
        Leave(truck);
        const double left = Now();
        // Stops one frame short of the deadline, so the single step that follows must be the one
        // that hides the notice.
        RunTo(left + 3 - 1.0 / 60);
        EXPECT_TRUE(shown->activeSelf());
        Step();
        EXPECT_FALSE(shown->activeSelf());
        EXPECT_FALSE(picture->enabled());
        EXPECT_EQ(text->text(), "");
        EXPECT_FALSE(n->gameObject()->activeSelf()) << "each notice shows once per level";
        // Clears the shared picture so that the next case cannot match a sprite name left by this
        // one.
        picture->set_sprite({});
    }
}

TEST_F(NotificationGameTest, AShortPictureListIsAnErrorAndTheTextStillShows) {
    // Five pictures fill indexes 0 to 4, while the snow notice asks for 11.
    NotificationGame* n = Notice({&NotificationGame::snowarea}, 5);
    EnterWith(truck, n);
    EXPECT_TRUE(LoggedError("Road/Notice: NotificationGame.spritesnotifications[11] is missing (5 entries)"));
    EXPECT_EQ(text->text(), "snow area ahead");
}

// Arrow zones in a test share one image, one text and one voice, which is how one zone's clip can
// hold back another's.
class ArrowmanagerTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        GameObject* panel = Create("ArrowPanel");
        arrow = Create("Arrow", panel->transform())->AddComponent<Image>();
        arrow->set_enabled(false);
        text = Create("Text", panel->transform())->AddComponent<Text>();
        voice = Create("Voice")->AddComponent<AudioSource>();
        // Clips and sprites are filled in the same order, so one index means the same direction in
        // both lists.
        for (const char* name : {"left", "right", "straight", "wrong"}) {
            clips.push_back(AudioClip::Tone(name, 300, 1.5));
            sprites.push_back({std::string("arrow_") + name, {96, 96}});
        }
    }
    Arrowmanager* Arrow(std::string name, Vector3 at, std::vector<bool Arrowmanager::*> flags) {
        auto* a = Zone<Arrowmanager>(std::move(name), at);
        for (auto flag : flags) a->*flag = true;
        a->arrows = arrow;
        a->textturn = text;
        a->spritesarrows = sprites;
        a->soundsarrows = clips;
        a->arrowaudiosource = voice;
        Step();
        return a;
    }
    std::string Clip() const { return voice->clip() ? voice->clip()->name() : ""; }
    Image* arrow = nullptr;
    Text* text = nullptr;
    AudioSource* voice = nullptr;
    std::vector<AudioClipPtr> clips;
    std::vector<Sprite> sprites;
};

TEST_F(ArrowmanagerTest, ThePlayerSeesAndHearsTheFirstSetDirection) {
    // The wrong-turn flag is listed first and right still wins, so the component's own test order
    // decides.
    Arrowmanager* a = Arrow("Road/Arrow", {0, 0, 0}, {&Arrowmanager::Iswrongtrurn, &Arrowmanager::IsRight});
    EnterWith(cow, a);
    EXPECT_FALSE(arrow->enabled());
    EXPECT_FALSE(voice->isPlaying());
    EnterWith(truck, a);
    EXPECT_TRUE(arrow->enabled());
    EXPECT_EQ(arrow->sprite().name, "arrow_right");
    EXPECT_EQ(text->text(), "Turn Right");
    EXPECT_EQ(Clip(), "right");
    EXPECT_TRUE(voice->isPlaying());
}

TEST_F(ArrowmanagerTest, AClipStillPlayingIsNotCutShort) {
    Arrowmanager* left = Arrow("Road/Left", {0, 0, 0}, {&Arrowmanager::IsLeft});
    // At 40 m apart the two 8 m boxes cannot both hold the truck, so moving it leaves one zone and
    // enters the other in a single physics step.
    Arrowmanager* straight = Arrow("Road/Straight", {40, 0, 0}, {&Arrowmanager::Isstraight});
    EnterWith(truck, left);
    // Half a second later the left clip is still playing, which is the condition this test needs.
    Step(30);
    EnterWith(truck, straight);
    EXPECT_EQ(Clip(), "left");
    EXPECT_EQ(text->text(), "Move Straight") << "the picture and text change all the same";
    EXPECT_EQ(arrow->sprite().name, "arrow_straight");
    Leave(truck);
    // Two seconds let the voice fall silent; the next entry then finds it free and starts its own
    // clip.
    Step(60 * 2);
    ASSERT_FALSE(voice->isPlaying());
    EnterWith(truck, straight);
    EXPECT_EQ(Clip(), "straight");
}

// The hide scheduled by the first exit still runs on time after a second entry;
// the zone itself stays and shows its arrow again later.
TEST_F(ArrowmanagerTest, TheArrowHidesFiveSecondsAfterTheFirstExit) {
    Arrowmanager* a = Arrow("Road/Arrow", {0, 0, 0}, {&Arrowmanager::IsLeft});
    EnterWith(truck, a);
    Leave(truck);
    const double left = Now();
    // The second entry comes 2 s into the 5 s wait and neither cancels nor postpones the hide.
    Advance(2);
    EnterWith(truck, a);
    RunTo(left + 5 - 1.0 / 60);
    EXPECT_TRUE(arrow->enabled());
    Step();
    EXPECT_FALSE(arrow->enabled()) << "the player is still inside";
    EXPECT_EQ(text->text(), "");
    Leave(truck);
    // Six seconds outlast a hide scheduled by the second exit, so the zone is checked after that
    // has run too. Unlike a notice, it stays active.
    Step(60 * 6);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EnterWith(truck, a);
    EXPECT_TRUE(arrow->enabled());
    EXPECT_EQ(text->text(), "Turn Left");
}

}  // namespace
}  // namespace fh::test
