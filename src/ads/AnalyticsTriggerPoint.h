#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace fh {

// A trigger volume that sends its event once per drive of the player through it:
// not again while anything stays inside, only after something has left.
class AnalyticsTriggerPoint : public Behaviour {
public:
    AnalyticsTriggerPoint();

    bool Once = false;    // an entry was handled and nothing has left since
    std::string LogName;  // designer-set event name

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace fh
