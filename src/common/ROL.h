#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// An empty component: the common base of the SingletonPro family.
class ROL : public Behaviour {
public:
    ROL();
};

}  // namespace fh
