#pragma once
#include "content/level/LevelParts.h"
#include "content/level/StoryTable.h"

// The level's story content: each quest's three camera shots with their
// subtitles and props, the quest characters' dialogue rigs, the dialogue box
// with its voices, the walk quests' conversations and the intro's hand-over.
// Not for use outside src/content/level.
namespace fh::content::level::detail {

// After the quests and the interface: the shots go on the quest records, the
// box on the level's canvas, and each quest's opening is set from the table.
void BuildStory(Assembly& a, const StoryTable& story);

// After every other part: a phone opening needs a call screen with a button to
// answer it, a walk opening its start-cutscene volume. A quest whose opening the
// level cannot play starts from the level-start panel, with a warning naming it.
void SettleStoryOpenings(Assembly& a);

}  // namespace fh::content::level::detail
