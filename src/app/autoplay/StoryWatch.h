#pragma once
#include <array>
#include <string>

#include "platform/core/Ref.h"

namespace fh {
class GameManager;
class GameObject;
class QuestManager;
}  // namespace fh

namespace fh::app {

// What a quest's story asks of the player this frame, as the built-in player
// reads it off the screen: a control to press (the phone's Answer, a job's Choose,
// the dialogue's continue and Next), a volume to walk the on-foot character into,
// or something to watch (the opening tour, the start cutscene, the camera shots,
// a line being read out). Nothing when the story leaves the player to play.
struct StoryStep {
    enum class Kind { None, Press, Walk, Watch };
    Kind kind = Kind::None;
    std::string stage;              // how the trace names it: "phone", "start cutscene", ...
    GameObject* control = nullptr;  // Press: the button
    GameObject* walker = nullptr;   // Walk: who walks
    GameObject* target = nullptr;   // Walk: where to
    int job = -1;                   // Press on the jobs board: the row chosen
    bool line = false;              // Press: it moves a dialogue on, so a line is read first

    bool story() const { return kind != Kind::None; }
};

class StoryWatch {
public:
    // The story's controls, looked up once per scene (by path, a search of the scene).
    void LookUp();
    // The step of the story on screen now; Kind::None when there is none.
    StoryStep Look(GameManager& game, QuestManager& quests) const;

private:
    StoryStep Controls(QuestManager& quests) const;
    StoryStep Walks(GameManager& game, QuestManager& quests) const;
    StoryStep Watching(GameManager& game, QuestManager& quests) const;

    Ref<GameObject> answer_;
    std::array<Ref<GameObject>, 3> choose_;
    Ref<GameObject> dialogueNext_;  // the dialogue box's Next
    Ref<GameObject> tour_;          // the opening tour's root, up while the tour plays
};

}  // namespace fh::app
