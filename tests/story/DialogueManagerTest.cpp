/*
 * Plays dialogues through a real manager, frame by frame, and compares the name, the sentence text
 * and the box's open state with what a player would see. Calls on the manager run from the driver
 * component inside a stepped frame, so typing starts in that same frame. What the sentence element
 * showed along the way is read back from the "ui" trace, which catches text that was visible for
 * one frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogueBox.h"
#include "HeadlessFixture.h"
#include "navigation/InFrame.h"
#include "story/Dialogue.h"

namespace fh::test {
namespace {

class DialogueManagerTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        d.Build([this](std::string name) { return Create(std::move(name)); });
        driver = Create("Driver")->AddComponent<InFrame>();
        Step();  // the manager starts
    }

    // Runs `action` inside the next frame, as a button press would.
    void InNextFrame(std::function<void()> action) {
        driver->action = std::move(action);
        Step();
    }
    // The dialogue is captured by copy, so the stored action does not refer to a parameter that is
    // gone after the return.
    void StartInFrame(Dialogue dialogue) {
        InNextFrame([this, dialogue] { d.manager->StartDialogue(dialogue); });
    }
    std::string Line() const { return d.line->text(); }
    // Every text the sentence element showed, in order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const std::string& l : TraceLines("ui"))
            if (l.rfind("text \"dialogueText\" = ", 0) == 0) out.push_back(l);
        return out;
    }

    DialogueBox d;
    InFrame* driver = nullptr;
};

TEST_F(DialogueManagerTest, TypesOneCharacterPerFrameFromTheFrameItStarts) {
    StartInFrame({"Farmer Ada", {"Hello"}});
    EXPECT_TRUE(d.open());
    EXPECT_EQ(d.name->text(), "Farmer Ada");
    struct Case {
        int furtherFrames;
        const char* shown;
    };
    // n characters are complete after n - 1 further frames, and then it stays.
    int stepped = 0;
    // The cases count from the starting frame, so each steps just the difference: from 1 to 3 it
    // runs 2 frames.
    for (Case c : {Case{0, "H"}, {1, "He"}, {3, "Hell"}, {4, "Hello"}, {6, "Hello"}}) {
        SCOPED_TRACE(c.furtherFrames);
        Step(c.furtherFrames - stepped);
        stepped = c.furtherFrames;
        EXPECT_EQ(Line(), c.shown);
    }
    EXPECT_TRUE(d.open()) << "the last sentence stays up until the next is asked for";
}

TEST_F(DialogueManagerTest, NewSentenceMidTypingStartsOverAndTheOldRestNeverShows) {
    StartInFrame({"Ada", {"Morning!", "Go"}});
    Step(2);
    ASSERT_EQ(Line(), "Mor");
    InNextFrame([this] { d.manager->DisplayNextSentenceAA(); });
    EXPECT_EQ(Line(), "G");
    Step(10);
    EXPECT_EQ(Line(), "Go");
    // "Mor" was shown rightly; a fourth letter could come only from the old sentence typing on.
    for (const std::string& shown : Shown()) EXPECT_EQ(shown.find("Morn"), std::string::npos) << shown;
}

TEST_F(DialogueManagerTest, TextWrittenByOthersWhileTypingStaysInFront) {
    StartInFrame({"Ada", {"abcd"}});
    Step();
    ASSERT_EQ(Line(), "ab");
    // Typing appends to whatever the element holds, so replacing "ab" loses those letters and "c"
    // and "d" follow the new text.
    d.line->set_text(">> ");
    Step(5);
    EXPECT_EQ(Line(), ">> cd");
}

TEST_F(DialogueManagerTest, EmptyDialogueOpensAndClosesAtOnce) {
    StartInFrame({"Nobody", {}});
    EXPECT_FALSE(d.open());
    EXPECT_EQ(d.name->text(), "Nobody");
    EXPECT_EQ(Line(), "");
    EXPECT_TRUE(d.manager->sentences.empty());
}

TEST_F(DialogueManagerTest, NextAfterTheLastClosesAndStaysClosed) {
    StartInFrame({"Ada", {"One", ""}});
    Step(3);
    InNextFrame([this] { d.manager->DisplayNextSentence(); });
    EXPECT_EQ(Line(), "") << "an empty sentence leaves the text empty";
    EXPECT_TRUE(d.open());
    // The queue is empty by now, so this request closes the box; the empty sentence before it
    // still counted as one.
    InNextFrame([this] { d.manager->DisplayNextSentence(); });
    EXPECT_FALSE(d.open());
    InNextFrame([this] { d.manager->DisplayNextSentence(); });
    EXPECT_FALSE(d.open());
    EXPECT_EQ(Line(), "");
}

TEST_F(DialogueManagerTest, StartingAnotherDialogueReplacesTheQueueAndName) {
    StartInFrame({"Ada", {"First line", "Second", "Third"}});
    Step(2);
    StartInFrame({"Bob", {"Hi"}});
    EXPECT_EQ(d.name->text(), "Bob");
    Step(3);
    EXPECT_EQ(Line(), "Hi");
    // One request is enough to close, since "Hi" was the whole queue; a leftover "Second" would
    // keep the box open.
    InNextFrame([this] { d.manager->DisplayNextSentence(); });
    EXPECT_FALSE(d.open()) << "Ada's remaining sentences were dropped";
}

}  // namespace
}  // namespace fh::test
