/*
 * Checks that, of a picture's child objects, the one named like the current sprite is active and
 * the others are not. A second object holds the wanted sprite name and enabled flag and writes
 * both to the picture in its Update, so a test changes those fields, steps one frame and reads
 * which child is active.
 */
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "common/SpriteChoice.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"

namespace fh::test {
namespace {

// Sets the picture's sprite from its own per-frame step, as a game component would.
struct Setter : Behaviour {
    Image* picture = nullptr;
    std::string next;
    bool enable = true;
    void Update() override {
        picture->set_sprite({next, {}});
        picture->set_enabled(enable);
    }
};

class SpriteChoiceTest : public HeadlessFixture {};

TEST_F(SpriteChoiceTest, OnlyThePartNamedLikeTheSpriteIsShown) {
    GameObject* panel = Create("Arrow");
    auto* picture = panel->AddComponent<Image>();
    panel->AddComponent<SpriteChoice>();
    GameObject* left = Create("arrow_left", panel->transform());
    GameObject* right = Create("arrow_right", panel->transform());
    auto* setter = Create("Setter")->AddComponent<Setter>();
    setter->picture = picture;
    Step();
    EXPECT_FALSE(left->activeSelf()) << "no sprite, no part";
    EXPECT_FALSE(right->activeSelf());
    setter->next = "arrow_right";
    Step();
    EXPECT_FALSE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf()) << "in the frame the sprite was set";
    setter->next = "arrow_left";
    Step();
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    setter->enable = false;
    Step();
    EXPECT_FALSE(left->activeSelf()) << "a disabled picture shows no part";
    // The picture is enabled again here, so both parts stay hidden because no child is called
    // "arrow_up", and not because of the disabled picture from the step before.
    setter->next = "arrow_up";
    setter->enable = true;
    Step();
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
}

}  // namespace
}  // namespace fh::test
