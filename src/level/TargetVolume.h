#pragma once
#include <string_view>

namespace fh {

class Collider;
class GameManager;
class GameObject;
class JobStats;
class QuestManager;

// What the target volumes share: who counts as the player, the rescue meter, the
// frozen vehicle and the quest-numbered events.
namespace TargetVolume {

constexpr int kFirstQuestWithoutLoadingScene = 11;

// Every collider of the object the player controls is tagged "Player".
bool IsPlayer(const Collider& other);
bool IsAnimal(const Collider& other);

// One stay event of the player inside a volume: the meter moves one step of 0.01
// after every `skip` + 1 events and is full after 100 steps. True on the event
// that fills it; the caller resets the step counter.
bool CountStayEvent(int& FrameRateCounter, int& PickUpDelayCounter, int StayTriggerFrameSkip);
// Hides the meter and empties it.
void ClearRescueMeter();
// After the step that filled the meter: hides and empties it, lowers the back door
// by the quest's rule when asked (pick-up and drop-off, not the work shop) and
// starts the step count over.
void FinishMeter(int& PickUpDelayCounter, bool lowerBackDoor);
// The player leaving a volume: the meter is hidden and emptied, both counts start over.
void PlayerLeft(const Collider& other, int& FrameRateCounter, int& PickUpDelayCounter);

// Makes the active vehicle's body kinematic: it stops where it is.
void FreezeActivePlayer();

// The current quest number (0 without a quest manager) and record (or null).
int QuestNumber();
JobStats* CurrentJob();
// The event name with the current quest number + 1 appended.
void LogForQuest(std::string_view name);

void ShowNavigationMap(bool shown);
void ShowDrivingControls(bool shown);

// Loading (pick-up) and unloading (drop-off) scenes of a quest.
void ShowLoadingScene(const JobStats& job, bool shown);
void ShowUnloadingScene(const JobStats& job, bool shown);
// Ends a loading scene: the arrows swap, the door goes up, the quest moves on.
void EndLoadingScene(const JobStats& job);
// Ends an unloading scene: the completion starts and the door goes up.
void EndUnloadingScene(const JobStats& job);

}  // namespace TargetVolume

}  // namespace fh
