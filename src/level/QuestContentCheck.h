#pragma once
#include <string>
#include <vector>

namespace fh {

class GameManager;
class QuestManager;

// Checks, when the controllers are created, that every quest of the list finds
// the designer array entries its quest number, animal type and dialogue use. Each
// fault is an error line naming the object and the field; the counts are returned.
// The operations check again at each use, so a fault never reaches memory.
namespace QuestContent {

// Each check also adds its lines to `lines` when given (a scene builder that
// refuses faulty content shows them).

// The quest list against the quest manager's own arrays and the records' arrays.
int CheckQuestManager(const QuestManager& quests, std::vector<std::string>* lines = nullptr);
// The quest list against the game controller's arrays.
int CheckGameController(const QuestManager& quests, const GameManager& game, std::vector<std::string>* lines = nullptr);
// For content that ends its loading and unloading scenes with counting volumes
// (rather than binding Activenextload): quests 0 to 10 need, somewhere under
// their `animalspath`, a volume with CurrentLap 3 and under `animalspathload`
// one with CurrentCP 3; later quests need their pick-up cutscene. Without them
// a quest stays in its scene with the controls hidden.
int CheckSceneEnds(const QuestManager& quests, std::vector<std::string>* lines = nullptr);

}  // namespace QuestContent

}  // namespace fh
