#pragma once
#include <optional>
#include <string_view>

namespace fh::content {

// The JSON tables of src/content/data, compiled into the program when it is
// built (cmake/EmbedTables.cmake): content reads them by file name, with no
// search for a data folder at run time. Adding a .json file there adds a table.

// The text of a table ("world.json"); nothing for a name the build did not embed.
std::optional<std::string_view> FindDataTable(std::string_view fileName);

}  // namespace fh::content
