/*
 * Passes the level's sound requests to the registered sound manager, so callers need not check
 * that one exists. Each play function goes through Route, which looks the manager up anew for that
 * call.
 */
#include "level/SoundManagerLink.h"

#include <string>
#include <string_view>

#include "platform/core/Link.h"
#include "platform/core/Registration.h"
#include "platform/core/Log.h"

namespace fh::Sounds {

namespace {
// The call's name is used only in the trace, to tell which sound was dropped; the null result then
// makes the wrapper skip its call.
ISoundManager* Route(std::string_view call) {
    ISoundManager* manager = Instance();
    if (!manager) Trace::Emit("level", std::string(call) + ": no sound manager, nothing played");
    return manager;
}
}  // namespace

void Register(Object& owner, ISoundManager& manager) { Registration<ISoundManager>::Register(owner, manager); }

void Unregister(const ISoundManager& manager) { Registration<ISoundManager>::Unregister(manager); }

ISoundManager* Instance() { return Registration<ISoundManager>::Get(); }

void PlayButtonClickSound() {
    if (ISoundManager* m = Route("PlayButtonClickSound")) m->PlayButtonClickSound();
}

void PlayTriggerSound() {
    if (ISoundManager* m = Route("PlayTriggerSound")) m->PlayTriggerSound();
}

void PlayGameWinSound() {
    if (ISoundManager* m = Route("PlayGameWinSound")) m->PlayGameWinSound();
}

void PlayFootSound(bool right) {
    if (ISoundManager* m = Route("PlayFootSound")) m->PlayFootSound(right);
}

}  // namespace fh::Sounds
