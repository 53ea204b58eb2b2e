#pragma once

namespace fh {

class Object;

// What the level asks of the sound manager. The sound manager implements it and
// registers itself when created; the last created wins.
class ISoundManager {
public:
    virtual ~ISoundManager() = default;
    virtual void PlayButtonClickSound() = 0;
    virtual void PlayTriggerSound() = 0;
    virtual void PlayGameWinSound() = 0;
    // A footstep of the right foot, or else the left.
    virtual void PlayFootSound(bool right) = 0;
};

// Calls with no live sound manager are traced ("level") and play nothing.
namespace Sounds {

void Register(Object& owner, ISoundManager& manager);
void Unregister(const ISoundManager& manager);
ISoundManager* Instance();

void PlayButtonClickSound();
void PlayTriggerSound();
void PlayGameWinSound();
void PlayFootSound(bool right);

}  // namespace Sounds

}  // namespace fh
