#pragma once

namespace fh {

class GameManager;
class QuestManager;

// Checks, when the controllers are created, that every quest of the list finds
// the designer array entries its quest number, animal type and dialogue use. Each
// fault is an error line naming the object and the field; the counts are returned.
// The operations check again at each use, so a fault never reaches memory.
namespace QuestContent {

// The quest list against the quest manager's own arrays and the records' arrays.
int CheckQuestManager(const QuestManager& quests);
// The quest list against the game controller's arrays.
int CheckGameController(const QuestManager& quests, const GameManager& game);

}  // namespace QuestContent

}  // namespace fh
