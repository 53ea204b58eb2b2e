/*
 * Holds the player's vehicle at a lowered arm for a timed count, then lets it go. The first entry
 * freezes the body, hides the controls and starts numbers(), which ends in Release. OnDisable runs
 * the same release if the object is hidden in mid-count, and holding_ tells it whether a release
 * is still owed.
 */
#include "story/Barrierstop.h"

#include "common/Placement.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "story/RoadPlayer.h"

namespace fh {

namespace {
constexpr const char* kCount[] = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
}  // namespace

void Barrierstop::Start() {
    if (Animator* arm = barrier.get()) arm->SetBool("up", true);
}

void Barrierstop::SetArm(bool down) {
    Animator* arm = barrier.get();
    if (!arm) return;
    arm->SetBool("up", !down);
    arm->SetBool("down", down);
}

void Barrierstop::ShowCrossing(bool crossing) {
    Place::Show(animalcrossing, crossing);
    Place::Show(animalcrossingobject, !crossing);
}

void Barrierstop::OnTriggerEnter(Collider& other) {
    if (!RoadPlayer::Is(other) || Once) return;
    RoadPlayer::SetFrozen(true);
    ShowCrossing(true);
    SetArm(true);
    holding_ = true;
    StartCoroutine(numbers());
    Place::Show(continuebuttonAA, true);
    RoadPlayer::ShowControls(false);
    Once = true;
}

Sequence Barrierstop::numbers() {
    co_await Wait(0);
    for (const char* number : kCount) {
        if (Text* t = isnumber.get()) t->set_text(number);
        // Ten numbers at 2 s each keep the player here for 20 s.
        co_await Wait(kSecondsPerNumber);
    }
    if (Text* t = isnumber.get()) t->set_text("");
    SetArm(false);
    Place::Show(continuebuttonAA, false);
    Release();
    // Comes after Release, which has cleared holding_, so the OnDisable this sets off only hides
    // the button again.
    gameObject()->SetActive(false);
}

// The player active now is let go: the one held may have been switched away from.
void Barrierstop::Release() {
    holding_ = false;
    RoadPlayer::ShowControls(true);
    ShowCrossing(false);
    RoadPlayer::SetFrozen(false);
}

void Barrierstop::OnDisable() {
    Place::Show(continuebuttonAA, false);
    if (!holding_) return;
    if (Text* t = isnumber.get()) t->set_text("");
    SetArm(false);
    Release();
}

}  // namespace fh
