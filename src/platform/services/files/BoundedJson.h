#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fh {

// JSON from outside the program (a server, a file in the data folder). Parsing is not
// recursive, but the document it builds is walked recursively by dump() and
// comparisons: a document nested deeper than the limit is refused before it is built.
class BoundedJson {
public:
    // Far deeper than any document the game reads, far shallower than a stack.
    static constexpr std::size_t kDefaultMaxDepth = 64;

    // The document, or nothing with `error` saying why ("not valid JSON", "nested deeper
    // than 64 levels").
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr,
                                               std::size_t maxDepth = kDefaultMaxDepth);
};

}  // namespace fh
