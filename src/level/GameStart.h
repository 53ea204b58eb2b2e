#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

namespace fh {

class GameManager;
class QuestManager;

// The level-start panel: each time it is shown it counts in, hides itself and
// launches the quest, placing its first target and putting the player into the
// quest character's vehicle.
class GameStart : public Behaviour {
public:
    // Published before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    Ref<Text> isnumber;        // the count shown
    Ref<Text> tesdiscription;  // the instruction
    Ref<GameObject> continuebutton;

    // The last created level-start panel; the quest manager starts it again for each quest.
    static GameStart* ins();

    void Awake() override;
    // Starts the start sequence; the quest manager also calls it directly.
    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence StartSequence();
    void LaunchQuest();
    bool OpensWithStory(QuestManager& quests, GameManager& game);
};

}  // namespace fh
