/*
 * The constructor registers the destroy step under a name, and Start schedules that name once with
 * Invoke.
 */
#include "common/AutoDestroy.h"

#include "platform/core/GameObject.h"

namespace fh {

AutoDestroy::AutoDestroy() { Operation("DestroyParticles", [this] { DestroyParticles(); }); }

void AutoDestroy::Start() { Invoke("DestroyParticles", DestroyTime); }

void AutoDestroy::DestroyParticles() { Object::Destroy(gameObject()); }

}  // namespace fh
