#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "story/Dialogue.h"

namespace fh {

class Animator;
class AudioSource;
class Text;

// The level's one dialogue box: a queue of sentences typed out one character per
// frame into its text, opened and closed through its animator's "IsOpen".
class DialogueManager : public Behaviour {
public:
    // Published before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    DialogueManager();

    // The live dialogue manager; the last created wins.
    static DialogueManager* ins();

    Ref<Text> nameText;
    Ref<Text> dialogueText;
    Ref<Animator> animator;  // bool "IsOpen"
    std::deque<std::string> sentences;
    Ref<GameObject> maingame;       // scene data only
    Ref<GameObject> Daillogscreen;  // hidden when a scripted exchange hands over to play
    Ref<GameObject> FAde;           // scene data only
    Ref<Animator> PrimaryAnimator, SecondaryAnimator;  // trigger "Talk"
    std::vector<Ref<AudioSource>> isvoiceovers;         // voice clips 0 to 3

    void Awake() override;
    void Start() override;

    // Opens the box with the speaker's name and shows the first sentence.
    void StartDialogue(const Dialogue& dialogue);
    // The next queued sentence, or the box closed when none is left.
    void DisplayNextSentence();
    void DisplayNextSentenceAA();

private:
    Sequence TypeSentence(std::string sentence);
    void EndDialogue();
    void SetOpen(bool open);
};

}  // namespace fh
