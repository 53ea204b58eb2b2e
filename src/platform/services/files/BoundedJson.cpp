/*
 * Parses JSON text in two passes: the first checks syntax and nesting without building anything,
 * and the second builds the document once the first has accepted the text. Bad input comes back as
 * an empty result, with a reason if the caller asked for one, rather than as an exception.
 */
#include "platform/services/files/BoundedJson.h"

#include <string>

namespace fh {

namespace {

using Json = nlohmann::json;

// A first pass that builds nothing: it only follows the depth and stops the parse at
// the first level too many.
class DepthCheck final : public nlohmann::json_sax<Json> {
public:
    explicit DepthCheck(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    bool tooDeep() const { return tooDeep_; }

    // Returning true lets the parser go on; scalars and keys add no depth.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Enter() {
        // With a limit of 2, {"a":[1]} passes, while the inner array of {"a":[[1]]} is level 3;
        // the false then makes sax_parse stop and fail.
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }
    bool Leave() {
        --depth_;
        return true;
    }

    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

std::optional<Json> BoundedJson::Parse(std::string_view text, std::string* error, std::size_t maxDepth) {
    DepthCheck check(maxDepth);
    // The final true makes the parse strict: text left over after the value is an error.
    bool ok = Json::sax_parse(text.begin(), text.end(), &check, nlohmann::detail::input_format_t::json, true);
    if (!ok) {
        if (error)
            *error = check.tooDeep() ? "nested deeper than " + std::to_string(maxDepth) + " levels" : "not valid JSON";
        return std::nullopt;
    }
    // With exceptions off, a failure yields a discarded value instead of a throw.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return doc;
}

}  // namespace fh
