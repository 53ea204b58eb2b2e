/*
 * Turns the JSON list of enemy groups into placed entries, looking up each group's place among the
 * level's quests or the world's anchors, which must therefore be read first. The helpers report a
 * fault by throwing TableError, and ReadEnemiesTable turns each one it catches into an error line.
 */
#include "content/level/EnemiesTable.h"

#include "content/data/DataTables.h"
#include "content/data/TableField.h"

namespace fh::content::level {

namespace {

constexpr const char* kEnemiesTableFile = "enemies.json";

// The numbers follow the order of the choices in ReadPlace. The pointer leads into the quest, so
// it is good only as long as the quest table is.
const MarkerAt* QuestTarget(const QuestEntry& quest, int target) {
    switch (target) {
        case 0: return &quest.markers.pickUp;
        case 1: return &quest.markers.dropOff;
        default: return &quest.markers.delivery;
    }
}

MarkerAt ReadPlace(const TableField& entry, const QuestTable& quests, const LevelWorld& world) {
    const bool byQuest = entry.Has("quest"), byAnchor = entry.Has("anchor");
    if (byQuest == byAnchor) entry.Fail("give either a quest or an anchor, not both or neither");
    if (byAnchor) {
        TableField name = entry["anchor"];
        MarkerAt at{name.String(), {}, 0};
        // Find is asked only whether the name exists; the anchor it fills in is dropped and the
        // marker keeps the name.
        Anchor unused;
        if (!world.Find(at.anchor, unused)) name.Fail("the world has no anchor \"" + at.anchor + "\"");
        return at;
    }
    const int last = static_cast<int>(quests.quests.size()) - 1;
    // Tested before the number is read, since an empty list would make the allowed range 0 to -1.
    if (last < 0) entry["quest"].Fail("the level has no quests");
    const int quest = entry["quest"].Int(0, last);
    std::optional<TableField> targetField = entry.Optional("target");
    const int target = targetField ? targetField->Choice({"pickUp", "dropOff", "delivery"}) : 0;
    const MarkerAt* at = QuestTarget(quests.quests[static_cast<size_t>(quest)], target);
    static constexpr const char* kTargets[] = {"pick-up", "drop-off", "delivery"};
    // Blames the field that chose the point: the target if the table gives one, otherwise the
    // quest, whose pick-up was taken by default.
    if (!at->given())
        (targetField ? *targetField : entry["quest"])
            .Fail("quest " + std::to_string(quest) + " has no " + kTargets[target] + " point");
    return *at;
}

EnemyGroupEntry ReadGroup(const TableField& entry, const QuestTable& quests, const LevelWorld& world) {
    EnemyGroupEntry group;
    group.target = ReadPlace(entry, quests, world);
    const Vector2 offset = entry["offset"].Vec2(-kMaxEnemyOffset, kMaxEnemyOffset);
    // The table's second number is z, not height, so it moves to the third place.
    group.place = group.target.Moved({offset.x, 0, offset.y});
    // The cast needs the choices in the order of EnemyKind: "police" is choice 2, and so is
    // Police.
    group.kind = static_cast<EnemyKind>(entry["kind"].Choice({"quest", "mobster", "police"}));
    group.count = entry["count"].Int(1, kMaxEnemiesInGroup);
    group.health = entry.Int("health", 3, 1, 20);
    return group;
}

}  // namespace

std::optional<EnemiesTable> ReadEnemiesTable(std::string_view text, std::string_view source, const QuestTable& quests,
                                             const LevelWorld& world, std::vector<std::string>& errors) {
    // The list may already hold lines from elsewhere, so success means that none was added here,
    // not that it is empty.
    const std::size_t before = errors.size();
    EnemiesTable table;
    try {
        nlohmann::json json = TableField::Parse(text, source);
        TableField list = TableField(json, source)["groups"];
        int total = 0;
        // Each group on its own: one bad group does not hide the faults of the next.
        for (const TableField& entry : list.Items()) {
            try {
                table.groups.push_back(ReadGroup(entry, quests, world));
                total += table.groups.back().count;
            } catch (const TableError& e) {
                errors.emplace_back(e.what());
            }
        }
        // Only groups that read well are counted; 40 pass and 41 fail.
        if (total > kMaxEnemies)
            list.Fail(std::to_string(total) + " enemies; the level keeps at most " + std::to_string(kMaxEnemies));
    } catch (const TableError& e) {
        errors.emplace_back(e.what());
    }
    if (errors.size() != before) return std::nullopt;
    return table;
}

std::optional<EnemiesTable> ReadBuiltInEnemiesTable(const QuestTable& quests, const LevelWorld& world,
                                                    std::vector<std::string>& errors) {
    std::optional<std::string_view> text = data::Table(kEnemiesTableFile, errors);
    if (!text) return std::nullopt;
    return ReadEnemiesTable(*text, kEnemiesTableFile, quests, world, errors);
}

}  // namespace fh::content::level
