/*
 * Feeds a conversation into the dialogue box one sentence at a time. StartDialogue fills the queue
 * and shows the first sentence; each later DisplayNextSentence takes one more off the front and
 * types it in a coroutine, and the call that finds the queue empty closes the box. With two
 * sentences, the second call after StartDialogue closes it.
 */
#include "story/DialogueManager.h"

#include <utility>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/ui/Text.h"

namespace fh {

DialogueManager::DialogueManager() {
    Operation("DisplayNextSentence", [this] { DisplayNextSentence(); });
    Operation("DisplayNextSentenceAA", [this] { DisplayNextSentenceAA(); });
}

DialogueManager* DialogueManager::ins() { return Registration<DialogueManager>::Get(); }

void DialogueManager::Awake() { Registration<DialogueManager>::Register(*this, *this); }

void DialogueManager::Start() { sentences.clear(); }

void DialogueManager::SetOpen(bool open) {
    if (Animator* box = animator.get()) {
        box->SetBool("IsOpen", open);
        return;
    }
    Debug::LogWarning(HierarchyPath() + ": DialogueManager.animator is not set; the box cannot be " +
                      (open ? "opened" : "closed"));
}

void DialogueManager::StartDialogue(const Dialogue& dialogue) {
    SetOpen(true);
    if (Text* name = nameText.get()) name->set_text(dialogue.name);
    // Replaces whatever an earlier conversation left queued, and copies the sentences so the
    // caller's dialogue can be started again.
    sentences.assign(dialogue.sentences.begin(), dialogue.sentences.end());
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
    if (sentences.empty()) {
        EndDialogue();
        return;
    }
    // Moved out before pop_front destroys the queue's element.
    std::string sentence = std::move(sentences.front());
    sentences.pop_front();
    // Whatever was still being typed stops where it is.
    StopAllCoroutines();
    // The coroutine owns its sentence by value, because it goes on reading it over many frames
    // after this call has returned.
    StartCoroutine(TypeSentence(std::move(sentence)));
}

void DialogueManager::DisplayNextSentenceAA() { DisplayNextSentence(); }

// The text is read back before each character, so whatever someone else wrote
// into it meanwhile stays in front of the rest.
Sequence DialogueManager::TypeSentence(std::string sentence) {
    if (Text* text = dialogueText.get()) text->set_text("");
    for (char letter : sentence) {
        if (Text* text = dialogueText.get()) text->set_text(text->text() + letter);
        co_await NextFrame();
    }
}

void DialogueManager::EndDialogue() { SetOpen(false); }

}  // namespace fh
