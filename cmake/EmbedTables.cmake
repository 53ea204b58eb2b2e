# Writes OUTPUT, a C++ source holding every JSON table of DIR as a string, so the
# game finds its data inside its own binary wherever it is run from.
# Usage: cmake -DDIR=<folder of *.json> -DOUTPUT=<file.cpp> -P EmbedTables.cmake
file(GLOB tables RELATIVE ${DIR} ${DIR}/*.json)
list(SORT tables)
set(delimiter "fhtable")
set(entries "")
foreach(name IN LISTS tables)
  file(READ ${DIR}/${name} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} contains the text ')${delimiter}\"', which ends the embedded string")
  endif()
  string(APPEND entries "    {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
set(source "// Made by cmake/EmbedTables.cmake from src/content/data/*.json; edit the JSON files instead.
#include \"content/data/DataTables.h\"

namespace fh::content::data {

namespace {

struct Entry {
    std::string_view name;
    std::string_view text;
};

const Entry kTables[] = {
${entries}    {{}, {}},
};

}  // namespace

std::optional<std::string_view> Table(std::string_view name) {
    for (const Entry& e : kTables)
        if (!e.name.empty() && e.name == name) return e.text;
    return std::nullopt;
}

std::vector<std::string_view> TableNames() {
    std::vector<std::string_view> names;
    for (const Entry& e : kTables)
        if (!e.name.empty()) names.push_back(e.name);
    return names;
}

}  // namespace fh::content::data
")
# Rewritten only when it changes, so an unchanged table rebuilds nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${source}")
