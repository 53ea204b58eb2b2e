# Writes a C++ source holding the bytes of the content's JSON tables, so the game
# carries its data inside the program: it finds them from a fresh clone's build
# tree, an installed copy or any working directory, and a table can never be
# missing or out of step with the code that reads it.
#   cmake -DOUTPUT=<file.cpp> -DTABLES=<a.json|b.json|...> -P EmbedTables.cmake
string(REPLACE "|" ";" tables "${TABLES}")
list(SORT tables)
set(body "")
set(entries "")
set(index 0)
foreach(table IN LISTS tables)
  get_filename_component(name "${table}" NAME)
  file(READ "${table}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "constexpr char kTable${index}[] = {${bytes} 0};\n")
  string(APPEND entries "    {\"${name}\", std::string_view(kTable${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(source "// Generated from src/content/data by cmake/EmbedTables.cmake: do not edit.
#include \"content/data/DataTables.h\"

namespace fh::content::data {

namespace {

${body}
struct Entry {
    std::string_view name;
    std::string_view text;
};

constexpr Entry kTables[] = {
${entries}    {\"\", std::string_view()},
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
# Rewritten only when it changes, so an untouched table rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${source}")
