#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/level/QuestTable.h"

namespace fh::content::level {

// How a quest opens: from the level-start panel, with the farm owner's phone
// ringing, or when the farm owner walks into the quest's start-cutscene volume.
enum class StoryOpening { Panel = 0, Phone = 1, Walk = 2 };

// What a walk quest's two characters say: the first line when the conversation
// starts, the other four on the scripted exchange's timetable.
struct StoryConversation {
    std::string speaker;
    std::vector<std::string> sentences;
};

// One quest's story intro: how it opens, its three camera shots and their
// subtitles, and for a walk opening its conversation.
struct StoryEntry {
    StoryOpening opening = StoryOpening::Panel;
    std::vector<std::string> subtitles;
    std::vector<float> shotTimes;       // seconds each shot lasts
    std::vector<float> traversalTimes;  // seconds from a shot's start to its subtitle
    StoryConversation conversation;     // walk quests only
};

struct StoryTable {
    std::vector<StoryEntry> quests;  // by quest number, as many as the quest table has
};

inline constexpr int kStoryShots = 3;
inline constexpr int kConversationLines = 5;

// Reads the table from its JSON text against the quest table it goes with.
// Every fault is one line in `errors`, naming the table, the quest and the field:
//   story.json: quest 2 "Pigs from the mill": shotTimes[1]: 0 is not a number of seconds above 0
// Nothing when the text is no table at all; otherwise the table as far as it could be read.
std::optional<StoryTable> ReadStoryTable(std::string_view json, std::string_view source, const QuestTable& quests,
                                         std::vector<std::string>& errors);

}  // namespace fh::content::level
