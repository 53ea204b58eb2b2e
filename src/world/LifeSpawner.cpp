/*
 * Fills the lanes once at Start and afterwards recycles the same copies. Spawn makes them one per
 * frame and ties each to this spawner through a LifeParent, which is how losses come back to
 * RegisterTrafficLoss. Once the losses reach copies_, a timer starts Respawn, which places, resets
 * and shows the pooled copies again. copies_ has to match what was really made, or the losses
 * could not reach it.
 */
#include "world/LifeSpawner.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "world/CharacterNavigationController.h"
#include "world/LifeParent.h"
#include "world/Resetter.h"
#include "world/WayPoint.h"
#include "world/WayPointNavigator.h"

namespace fh {

// The name must match the string that RegisterTrafficLoss passes to Invoke.
LifeSpawner::LifeSpawner() { Operation("InvokeSpawner", [this] { InvokeSpawner(); }); }

int LifeSpawner::DrawableLanePoints() const { return std::max(0, transform()->childCount() - 1); }

void LifeSpawner::Start() {
    copies_ = std::max(0, NumberToSpawn);
    const int drawable = DrawableLanePoints();
    if (copies_ > drawable) {
        Debug::LogWarning("LifeSpawner " + HierarchyPath() + ": asked for " + std::to_string(NumberToSpawn) +
                          " copies, but only " + std::to_string(drawable) + " of its " +
                          std::to_string(transform()->childCount()) + " lane points can be drawn; the other " +
                          std::to_string(copies_ - drawable) + " are not made");
        // Each copy of the first spawn needs its own lane point: with 5 children 4 can be drawn,
        // so a request for 8 is cut to 4.
        copies_ = drawable;
    }
    if (copies_ > 0 && Traffic.empty()) {
        Debug::LogError("LifeSpawner " + HierarchyPath() + ": no templates, so no copies");
        copies_ = 0;
    }
    StartCoroutine(Spawn());
}

Transform* LifeSpawner::ChooseLanePoint() {
    const int drawable = DrawableLanePoints();
    if (drawable == 0) return nullptr;
    // Starting a new round when all are taken leaves at least one index free, without which the
    // loop below would never end.
    if (static_cast<int>(NumberList.size()) >= drawable) NumberList.clear();
    int index = Random::Range(0, drawable);
    while (std::find(NumberList.begin(), NumberList.end(), index) != NumberList.end()) index = Random::Range(0, drawable);
    NumberList.push_back(index);
    return transform()->GetChild(index);
}

GameObject* LifeSpawner::MakeCopy(int templateIndex) {
    const Prefab& made = Traffic[static_cast<size_t>(templateIndex)];
    GameObject* copy = Instantiate(made);
    if (!copy) {
        Debug::LogError("LifeSpawner " + HierarchyPath() + ": template " + std::to_string(templateIndex) + " is empty");
        return nullptr;
    }
    std::string missing;
    if (!copy->GetComponent<WayPointNavigator>()) missing += " WayPointNavigator";
    if (!copy->GetComponent<CharacterNavigationController>()) missing += " CharacterNavigationController";
    if (!copy->GetComponent<Resetter>()) missing += " Resetter";
    if (missing.empty()) return copy;
    Debug::LogError("LifeSpawner " + HierarchyPath() + ": template \"" + made.name() + "\" lacks" + missing +
                    ", so its copy is not used");
    Object::Destroy(copy);
    return nullptr;
}

void LifeSpawner::Place(GameObject& copy, Transform& lanePoint) {
    if (auto* navigator = copy.GetComponent<WayPointNavigator>()) navigator->CurrentWayPoint = lanePoint.gameObject()->GetComponent<WayPoint>();
    copy.transform()->set_position(lanePoint.position());
}

// A failed copy lowers copies_ and a good one raises count, so the loop ends even if every
// template is bad. Asked for 4 with one failure, it stops at 3.
Sequence LifeSpawner::Spawn() {
    for (int count = 0; count < copies_;) {
        GameObject* copy = MakeCopy(Random::Range(0, static_cast<int>(Traffic.size())));
        if (!copy) {
            --copies_;  // one copy fewer to lose before a respawn
            continue;
        }
        Transform* lanePoint = ChooseLanePoint();
        if (!lanePoint) {  // its lane points were taken away meanwhile
            Object::Destroy(copy);
            copies_ = count;
            break;
        }
        // The copy gets its lane point and its link to the spawner before it is activated, so it
        // can already report a loss when it starts to run.
        Place(*copy, *lanePoint);
        copy->AddComponent<LifeParent>()->MyParent = transform();
        if (GameObject* parent = SpawnerObject.get()) copy->transform()->SetParent(parent->transform(), true);
        copy->SetActive(true);
        ++count;
        co_await EndOfFrame();
    }
}

void LifeSpawner::RegisterTrafficLoss(Transform* LostObject) {
    if (!LostObject) {
        Debug::LogError("LifeSpawner " + HierarchyPath() + ": a loss was reported without the lost copy");
        return;
    }
    ++TrafficLoss;
    PoolContainerList.emplace_back(LostObject->gameObject());
    // The timer waits for the whole set: with 4 copies the first three losses only fill the pool,
    // and the fourth starts the wait.
    if (TrafficLoss >= copies_) Invoke("InvokeSpawner", SpawnTime);
}

void LifeSpawner::InvokeSpawner() { StartCoroutine(Respawn()); }

Sequence LifeSpawner::Respawn() {
    NumberList.clear();
    // The pool may grow while this runs: a copy lost again joins it and comes back here too.
    for (size_t i = 0; i < PoolContainerList.size(); ++i) {
        // Read by index on each pass, because a loss reported during the wait below can make the
        // vector reallocate.
        GameObject* copy = PoolContainerList[i].get();
        Transform* lanePoint = copy ? ChooseLanePoint() : nullptr;
        if (!lanePoint) continue;
        Place(*copy, *lanePoint);
        Debug::Log("DesintationREASSIGNED");
        if (auto* controller = copy->GetComponent<CharacterNavigationController>())
            controller->Destination = lanePoint->position();
        // Reset while still hidden, so the copy does not run a frame in its dead state.
        if (auto* resetter = copy->GetComponent<Resetter>()) resetter->ResetToOriginalState();
        copy->SetActive(true);
        co_await EndOfFrame();
    }
    TrafficLoss = 0;
    PoolContainerList.clear();
}

}  // namespace fh
