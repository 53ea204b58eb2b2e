#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/level/QuestTable.h"
#include "platform/core/Math.h"

namespace fh::content::level {

enum class EnemyKind { Quest, Mobster, Police };

// A group of armed characters standing together near a place of the level.
struct EnemyGroupEntry {
    MarkerAt target;  // the quest's target or the world's anchor the group stands by
    MarkerAt place;   // the target moved by the table's offset: the group's middle
    EnemyKind kind = EnemyKind::Mobster;
    int count = 1;
    int health = 3;
};

struct EnemiesTable {
    std::vector<EnemyGroupEntry> groups;
};

inline constexpr int kMaxEnemiesInGroup = 6;
inline constexpr int kMaxEnemies = 40;
inline constexpr float kMaxEnemyOffset = 60.0f;  // metres from the place

// Reads and checks an enemies table (JSON text named `source` in error lines):
//   {"groups": [{"quest": 7, "target": "dropOff", "offset": [12, -6], "kind": "mobster", "count": 3}, ...]}
// A group names either a quest (by number, with "target" one of pickUp, dropOff,
// delivery; pickUp when left out) or an anchor of the world; "offset" is [x, z]
// metres in that place's frame (x to the right, z the way it faces); "kind" is
// quest, mobster or police; "count" 1 to kMaxEnemiesInGroup; "health" 1 to 20
// (3 when left out). Every fault is one line naming the field:
//   enemies.json: groups[2].kind: "gangster" is not one of quest, mobster, police
// With any fault there is no table.
std::optional<EnemiesTable> ReadEnemiesTable(std::string_view text, std::string_view source, const QuestTable& quests,
                                             const LevelWorld& world, std::vector<std::string>& errors);
// The table built into the game (src/content/data/enemies.json).
std::optional<EnemiesTable> ReadBuiltInEnemiesTable(const QuestTable& quests, const LevelWorld& world,
                                                    std::vector<std::string>& errors);

}  // namespace fh::content::level
