#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace fh {

// One quest of the level, as the designer made it: the markers its targets go to,
// the animal, the vehicle character, the loading scenes and the intro shots. A
// marker's world position and rotation (and for target volumes its local scale)
// are copied onto what it places.
class JobStats : public Component {
public:
    JobStats();

    Ref<GameObject> VehicleEntryPointPosition;
    Ref<GameObject> PickUpPosition;
    Ref<GameObject> PickUpResumePoint;  // where the vehicle goes when the pick-up cutscene starts
    Ref<GameObject> DropOffPosition;    // the drop-off point, and the return point
    Ref<GameObject> IntermediateDropOffPosition;  // the delivery point
    int AnimalType = 0;                 // index into both animal decoy arrays
    Ref<GameObject> AnimalPosition;
    Ref<GameObject> pickpositionanimal;  // vehicle line-up for the loading scene
    Ref<GameObject> droppositionanimal;  // vehicle line-up for the unloading scene
    std::string QuestDescription;
    int QuestType = 0;       // 0 drop-off after the pick-up, 1 delivery, other nothing
    int QuestCharacter = 0;  // 0 truck, 1 big truck, 2 helicopter, other none
    int NumberOfDialogs = 0;
    std::vector<std::string> DialogStrings;
    std::vector<Ref<GameObject>> CutsceneObjects;
    std::vector<Ref<GameObject>> CutscenePoints;  // the three camera shots
    std::vector<float> CutsceneTimes;
    std::vector<std::string> CutsceneSubtitle;
    std::vector<float> CameraTraversalTime;
    Ref<GameObject> CharacterStartingPlace;
    Ref<GameObject> PickupCutscene;  // quests 11 and above
    float PickUpCutSceneTime = 0;
    Ref<GameObject> ArrowActvice;
    Ref<GameObject> ArrowBackActive;
    Ref<GameObject> Qaueststartcutscen;
    Ref<GameObject> Qauestendscen;
    float Qauestendscentime = 0;
    Ref<GameObject> QauestStarttimelinetime;
    Ref<GameObject> animals, animalspath, cameraanimals;              // the loading scene
    Ref<GameObject> animalsload, animalspathload, cameraanimalsload;  // the unloading scene

    // How the level-start panel opens the quest: straight into the vehicle, or a
    // story intro that places the first target and switches vehicle itself.
    enum Opening : int { kOpensAtPanel = 0, kOpensWithPhoneCall = 1, kOpensAtStartCutsceneVolume = 2 };
    int QuestOpening = kOpensAtPanel;
    Ref<GameObject> StartCutsceneVolume;  // the volume the farm owner walks into (kOpensAtStartCutsceneVolume)
};

}  // namespace fh
