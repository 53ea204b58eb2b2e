#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace fh {

// Keeps its object turned towards the helicopter's target in the helicopter quests.
class LookAt : public Behaviour {
public:
    Ref<Transform> target;  // not read

    // Every frame in quests 9 and 12: face the game controller's Helitarget.
    void Update() override;

private:
    void ReportOnce(const char* problem);

    const char* reported_ = nullptr;
};

}  // namespace fh
