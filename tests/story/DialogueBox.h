/*
 * Builds a complete dialogue box for tests: a DialogueManager wired to its texts, animators,
 * screen and voices. The caller passes the function that creates the objects, so the same box can
 * be put into different kinds of scene. The pointers are kept for the checks and own nothing.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "story/DialogueManager.h"

namespace fh::test {

// A dialogue box as the level has it: name and sentence texts, the "IsOpen"
// animator, two talking characters and four voices, on objects `make` creates.
struct DialogueBox {
    DialogueManager* manager = nullptr;
    Text* name = nullptr;
    Text* line = nullptr;
    Animator* box = nullptr;
    Animator* primary = nullptr;
    Animator* secondary = nullptr;
    GameObject* screen = nullptr;
    std::vector<AudioSource*> voices;

    // Appends to `voices` without clearing it, so a box that is built again must first be reset to
    // DialogueBox{}.
    void Build(const std::function<GameObject*(std::string)>& make) {
        screen = make("Daillogscreen");
        GameObject* host = make("DialogueManager");
        manager = host->AddComponent<DialogueManager>();
        name = make("nameText")->AddComponent<Text>();
        line = make("dialogueText")->AddComponent<Text>();
        box = make("DialogueBox")->AddComponent<Animator>();
        primary = make("FarmOwner")->AddComponent<Animator>();
        secondary = make("Driver")->AddComponent<Animator>();
        manager->nameText = name;
        manager->dialogueText = line;
        manager->animator = box;
        manager->PrimaryAnimator = primary;
        manager->SecondaryAnimator = secondary;
        manager->Daillogscreen = screen;
        for (int i = 0; i < 4; ++i) {
            auto* voice = make("Voice" + std::to_string(i))->AddComponent<AudioSource>();
            // Otherwise a voice could start by itself, and Playing would no longer show what the
            // manager started.
            voice->set_playOnAwake(false);
            // 30 s is longer than the 19 s exchange, so a voice once started still counts as
            // playing at the end.
            voice->set_clip(std::make_shared<AudioClip>("voice" + std::to_string(i), 30.0));
            voices.push_back(voice);
            manager->isvoiceovers.push_back(voice);
        }
    }

    bool open() const { return box->GetBool("IsOpen"); }
    // Which voices are playing, 0 to 3.
    std::vector<bool> Playing() const {
        std::vector<bool> on;
        for (AudioSource* v : voices) on.push_back(v->isPlaying());
        return on;
    }
};

}  // namespace fh::test
