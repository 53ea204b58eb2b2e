#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fh::content::data {

// The content's data tables: the JSON files of src/content/data, built into the
// binary (cmake/EmbedTables.cmake), so a run finds them whatever its working
// folder and a fresh clone needs no install step. Editing a file rebuilds them.

// The text of the table file `name` ("quests.json"), or nothing for an unknown name.
std::optional<std::string_view> Table(std::string_view name);
// The same, or nothing with the line "<name>: not built into this game" added to
// `errors` for a scene that refuses to build without it.
inline std::optional<std::string_view> Table(std::string_view name, std::vector<std::string>& errors) {
    std::optional<std::string_view> text = Table(name);
    if (!text) errors.push_back(std::string(name) + ": not built into this game");
    return text;
}
// Every table's file name, in name order.
std::vector<std::string_view> TableNames();

}  // namespace fh::content::data
