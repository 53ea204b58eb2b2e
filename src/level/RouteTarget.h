#pragma once
#include "platform/core/Link.h"

namespace fh {

class GameObject;

// What the level asks of the route line builder: the end of the route drawn to the
// current quest target. The builder implements it and registers itself.
class IRouteTarget {
public:
    virtual ~IRouteTarget() = default;

    // Makes `target` the end of the route (null: no route).
    virtual void SetTarget(GameObject* target) = 0;
    virtual GameObject* endTransform() const = 0;
    virtual void set_endTransform(GameObject* target) = 0;
};

// The live route line builder. Calls with no builder are traced ("level") and do
// nothing else: no route is drawn.
namespace RouteTarget {

void Register(Object& owner, IRouteTarget& builder);
void Unregister(const IRouteTarget& builder);
IRouteTarget* Instance();

// Aims the live builder again at its own end target; false when there is none.
bool ReAim();
// Sets the end target of the builder a designer field names.
void SetEnd(const Link<IRouteTarget>& builder, GameObject* target);

}  // namespace RouteTarget

}  // namespace fh
