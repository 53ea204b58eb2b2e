/*
 * Forwards the level's route requests to a route line builder. ReAim works on the registered
 * builder, while SetEnd works on the one named by the link it is given.
 */
#include "level/RouteTarget.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace fh::RouteTarget {

void Register(Object& owner, IRouteTarget& builder) { Registration<IRouteTarget>::Register(owner, builder); }

void Unregister(const IRouteTarget& builder) { Registration<IRouteTarget>::Unregister(builder); }

IRouteTarget* Instance() { return Registration<IRouteTarget>::Get(); }

bool ReAim() {
    IRouteTarget* builder = Instance();
    if (!builder) return false;
    builder->SetTarget(builder->endTransform());
    return true;
}

// A null target is still handed to the builder; "none" stands for it only in the trace.
void SetEnd(const Link<IRouteTarget>& builder, GameObject* target) {
    std::string name = target ? target->name() : "none";
    if (IRouteTarget* b = builder.get()) {
        b->set_endTransform(target);
        return;
    }
    Trace::Emit("level", "endTransform = " + name + ": no route line, nothing aimed");
}

}  // namespace fh::RouteTarget
