#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "content/data/DataTables.h"

namespace fh::test {

// The built-in story table with every quest opening at the level-start panel, for
// tests of play that begin in the quest's vehicle whatever story it opens with.
inline std::string PanelOpeningsStory() {
    nlohmann::json story = nlohmann::json::parse(*content::data::Table("story.json"));
    for (nlohmann::json& quest : story["quests"]) {
        quest["opening"] = "panel";
        quest.erase("conversation");
    }
    return story.dump();
}

}  // namespace fh::test
