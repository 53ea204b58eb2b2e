/*
 * The constructor ties the name DestroyFun to the method, and Start schedules that name to run
 * once.
 */
#include "common/DestroyAfterSomeTime.h"

#include "platform/core/GameObject.h"

namespace fh {

DestroyAfterSomeTime::DestroyAfterSomeTime() { Operation("DestroyFun", [this] { DestroyFun(); }); }

void DestroyAfterSomeTime::Start() { Invoke("DestroyFun", Time); }

void DestroyAfterSomeTime::DestroyFun() { Object::Destroy(gameObject()); }

}  // namespace fh
