/*
 * Reacts to the first animal that touches a counting volume: it spawns the coin effect, plays the
 * sound and destroys the volume. If the volume carries an end mark, it also closes the loading or
 * unloading scene, brings back the navigation map and logs the completion.
 */
#include "level/Coindestroy.h"

#include "ads/AnalyticsEvents.h"
#include "level/JobStats.h"
#include "level/TargetVolume.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace fh {

namespace {
// Both fields are compared with this value separately; their defaults, 1 and 0, end neither scene.
constexpr int kEndMark = 3;
}  // namespace

void Coindestroy::OnTriggerEnter(Collider& other) {
    if (!TargetVolume::IsAnimal(other) || usedUp_) return;
    usedUp_ = true;
    Instantiate(coins);
    if (AudioSource* sound = audioss.get()) sound->Play();
    // Gone at the end of this frame; the scene ending below still runs.
    Object::Destroy(gameObject());
    if (CurrentLap == kEndMark) EndLoadingScene();
    if (CurrentCP == kEndMark) EndUnloadingScene();
}

void Coindestroy::EndLoadingScene() {
    TargetVolume::ShowNavigationMap(true);
    // Without a current job the map still returns and the event is still logged.
    if (JobStats* job = TargetVolume::CurrentJob()) TargetVolume::EndLoadingScene(*job);
    TargetVolume::LogForQuest(events::animalpickupcomplete);
}

void Coindestroy::EndUnloadingScene() {
    TargetVolume::ShowNavigationMap(true);
    if (JobStats* job = TargetVolume::CurrentJob()) TargetVolume::EndUnloadingScene(*job);
    TargetVolume::LogForQuest(events::animaldropoffcomplete);
}

}  // namespace fh
