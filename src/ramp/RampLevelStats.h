#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class GameObject;

// One stunt course, as the designer set it: the course's objects, where the
// truck starts and which decoy animal rides on it, and what passing it pays.
class RampLevelStats : public Behaviour {
public:
    Ref<GameObject> LevelObject;        // hidden until its course is launched
    std::string RampLevelMessage;       // carried by the scene data; nothing reads it
    Ref<GameObject> StartingPosition;   // the truck is put at its position and rotation
    int AnimalNumber = 0;               // index into RampModeGameManager.DecoyAnimals
    int CoinReward = 0;
};

}  // namespace fh
