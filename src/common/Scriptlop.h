#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"

namespace fh {

// Makes one copy of a template when it is created.
class Scriptlop : public Behaviour {
public:
    Scriptlop();

    Prefab ischeckenviornment;

    void Awake() override;
    void TTD();
};

}  // namespace fh
