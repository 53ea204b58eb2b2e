#pragma once

namespace fh {
class Engine;
}

namespace fh::app {

// The built-in player of --autoplay: between frames it looks at what is on screen
// and presses what a player would, through the same buttons.
class Autoplay {
public:
    // After each frame.
    void Tick(Engine& engine);

private:
    void AnswerConsent(Engine& engine);

    double consentSeenAt_ = -1;  // unscaled time the consent panel was first seen up
};

}  // namespace fh::app
