#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace fh::content::data {

// The content's data tables: the JSON files of src/content/data, built into the
// binary (cmake/EmbedTables.cmake), so a run finds them whatever its working
// folder and a fresh clone needs no install step. Editing a file rebuilds them.

// The text of the table file `name` ("quests.json"), or nothing for an unknown name.
std::optional<std::string_view> Table(std::string_view name);
// Every table's file name, in name order.
std::vector<std::string_view> TableNames();

}  // namespace fh::content::data
