// The stunt truck: the farm's first truck, built as the level builds it, with
// the course's decoy animals riding on its bed, the celebration over it and a
// chase camera behind it.
#include <string>

#include "content/level/LevelCameras.h"
#include "content/level/TruckKit.h"
#include "content/ramp/RampParts.h"
#include "content/sound/SceneSounds.h"
#include "level/EngineHum.h"
#include "level/FollowPlayer.h"
#include "platform/core/GameObject.h"
#include "ramp/RampModeGameManager.h"

namespace fh::content::ramp::detail {

namespace {

constexpr Vector3 kCameraOffset{0, 4.5f, -11};
constexpr Color kConfetti[] = {{1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.3f, 0.5f, 1, 1}, {1, 0.35f, 0.6f, 1}};

// The chassis' top, where the animals stand.
float BedHeight(const level::TruckKind& kind) { return level::MountHeight(kind) + 0.2f + kind.chassis.y; }

GameObject* Follower(RampAssembly& a, std::string name, GameObject* truck, Vector3 offset, bool shown) {
    GameObject* go = a.Obj(std::move(name), nullptr, shown);
    auto* follow = go->AddComponent<FollowPlayer>();
    follow->target = truck;
    follow->offset = offset;
    return go;
}

// One look per animal kind of the level, hidden: the controller shows the course's.
void BuildRiders(RampAssembly& a, GameObject* truck) {
    GameObject* riders = Follower(a, "DecoyAnimals", truck, {0, BedHeight(level::kFarmTruck), -0.8f}, true);
    for (const level::AnimalKind& kind : a.animals) {
        GameObject* animal = a.Obj(kind.name, riders, false);
        Shape(a, animal, "Body", kind.size, {0, kind.size.y / 2, 0}, kind.color);
        a.ramp->DecoyAnimals.push_back(animal);
    }
}

void BuildCelebration(RampAssembly& a, GameObject* truck) {
    GameObject* party = Follower(a, "CelebrationParticles", truck, {0, BedHeight(level::kFarmTruck) + 3, 0}, false);
    for (int i = 0; i < 16; ++i) {
        const float x = static_cast<float>(i % 4) - 1.5f, z = static_cast<float>(i / 4) - 1.5f;
        Shape(a, party, "Confetti" + std::to_string(i), {0.3f, 0.3f, 0.3f},
              {x * 1.2f, 0.4f * static_cast<float>((i * 7) % 5), z * 1.2f}, kConfetti[i % 4]);
    }
    a.ramp->CelebrationParticles = party;
}

}  // namespace

void BuildTruck(RampAssembly& a) {
    GameObject* truck = a.Obj("TruckPlayer", nullptr, false);
    level::MakeTruck(*truck, level::kFarmTruck);
    sound::AddLoop(*truck, sound::Sound::EngineHum);
    truck->AddComponent<EngineHum>();
    a.ramp->TruckPlayer = truck;
    BuildRiders(a, truck);
    BuildCelebration(a, truck);
    GameObject* camera = Follower(a, "TruckPlayerCamera", truck, kCameraOffset, true);
    camera->GetComponent<FollowPlayer>()->lookAt = true;
    camera->set_tag("MainCamera");
    level::AddWorldCamera(*camera);
    a.ramp->TruckPlayerCamera = camera;
}

}  // namespace fh::content::ramp::detail
