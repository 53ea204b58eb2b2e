#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/level/LevelWorld.h"
#include "platform/core/Math.h"

namespace fh::content::level {

// Where a marker goes: a named anchor of the world, moved by `offset` metres in
// the anchor's own frame (x to the right, z the way the anchor faces) and turned
// by `turn` degrees about the vertical.
struct MarkerAt {
    std::string anchor;  // empty: not given
    Vector3 offset;
    float turn = 0;
    bool derived = false;  // made from another marker of the quest, not given by the table

    bool given() const { return !anchor.empty(); }
    // The same place moved by `local` metres in this marker's own frame.
    MarkerAt Moved(Vector3 local) const;
};

// Where a marker is in the world.
struct MarkerPlace {
    Vector3 position;
    Quaternion rotation;
    float yaw = 0;  // degrees
};
MarkerPlace Resolve(const Anchor& anchor, const MarkerAt& marker);

// One kind of animal the quests carry: the waiting and carried look-alikes and
// the animals of the loading scenes are made in its size and colour.
struct AnimalKind {
    std::string name;
    Vector3 size{0.8f, 1.2f, 1.6f};  // metres: width, height, length
    Color color = Color::white();
};

// The quest's places. pickUp and dropOff are always given, delivery by quests
// that go to the work shop; the others are derived from them when not given.
struct QuestMarkers {
    MarkerAt pickUp;          // the pick-up point
    MarkerAt dropOff;         // the drop-off point, also the return point
    MarkerAt delivery;        // the work shop
    MarkerAt resume;          // where the vehicle goes when the pick-up is done (outside the pick-up point)
    MarkerAt animal;          // where the animal waits
    MarkerAt loadLineUp;      // the vehicle's place for the loading scene
    MarkerAt unloadLineUp;    // the vehicle's place for the unloading scene (outside the drop-off point)
    MarkerAt vehicleEntry;    // the vehicle entry point of the story start
    MarkerAt characterStart;  // where the quest character stands after the story start
};

// One quest of the level as the table gives it.
struct QuestEntry {
    std::string title;
    std::string description;
    int type = 0;       // 0: drop-off after the pick-up; 1: work shop, then back to the farm
    int character = 0;  // 0 truck, 1 big truck, 2 helicopter
    int animal = 0;     // index into the animal kinds
    int prize = 0;      // coins
    float pickUpCutsceneTime = 4;  // seconds; quests 11 and above
    QuestMarkers markers;
    std::vector<std::string> dialog;  // the quest character's lines
    bool complete = true;             // read without a fault
};

// The level's quest list and what it indexes.
struct QuestTable {
    std::vector<AnimalKind> animalKinds;
    std::vector<MarkerAt> truckStarts;  // the small trucks' start places, by quest number 0 to 10
    std::vector<QuestEntry> quests;
    bool animalKindsRead = true, truckStartsRead = true;  // read without a fault
};

// Quest numbers with fixed rules of the level.
inline constexpr int kLastQuestWithOwnTruck = 10;
inline constexpr int kFirstQuestWithPickUpCutscene = 11;

// Reads the table from its JSON text. Every fault is one line in `errors`,
// naming the table, the quest and the field:
//   quests.json: quest 3 "Piglets for the fair": prize: "lots" is not a whole number
// Nothing when the text is no table at all; otherwise the table as far as it
// could be read (check `errors`).
std::optional<QuestTable> ReadQuestTable(std::string_view json, std::string_view source,
                                         std::vector<std::string>& errors);

// Checks a table against the world's anchors and the level's rules (indexes in
// range, the quest types and characters the level can finish, markers the
// quest's stages need). Faults are added to `errors` as above; true when none.
bool CheckQuestTable(const QuestTable& table, const LevelWorld& world, std::string_view source,
                     std::vector<std::string>& errors);

}  // namespace fh::content::level
