/*
 * Turns parsed JSON into checked C++ values, throwing TableError with the table's name and the
 * field's path on a mismatch. A caller parses the text, wraps the root in a TableField and walks
 * down by key or array index; each step extends the path that Fail prints. The typed readers check
 * the JSON type first, then the range or format, and rely on Fail not returning.
 */
#include "content/data/TableField.h"

#include <fmt/format.h>

#include <cmath>

namespace fh::content {

namespace {

// Wording for the "found ..." half of messages. In parsed text an object is the only kind left
// after these tests.
const char* TypeName(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

// Returns -1 for a character that is no hex digit, which Colour uses as its validity test.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The returned document owns the values, so it has to be kept while fields read from it.
nlohmann::json TableField::Parse(std::string_view text, std::string_view table) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw TableError(fmt::format("{}: not valid JSON: {}", table, e.what()));
    }
}

// Keeps a pointer to the value and a view of the table name, copying neither: both must outlive
// this field and those derived from it. Only the path is owned.
TableField::TableField(const nlohmann::json& value, std::string_view table, std::string path)
    : value_(&value), table_(table), path_(std::move(path)) {}

void TableField::Fail(std::string_view what) const {
    throw TableError(fmt::format("{}: {}: {}", table_, path_.empty() ? "(top level)" : path_, what));
}

// False for a non-object too, so a caller cannot tell that from an absent key. A key holding null
// counts as present.
bool TableField::Has(std::string_view key) const {
    return value_->is_object() && value_->contains(key);
}

TableField TableField::operator[](std::string_view key) const {
    std::string child = path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
    // A wrong container is reported at this field's own path, since the fault is not in the child.
    if (!value_->is_object()) Fail(fmt::format("expected an object, found {}", TypeName(*value_)));
    auto it = value_->find(key);
    // The temporary field exists only to carry the child's path into the message, as in
    // "city.side: missing".
    if (it == value_->end()) TableField(*value_, table_, child).Fail("missing");
    return TableField(*it, table_, std::move(child));
}

// Only an absent key gives nothing. A parent that is no object still throws, and a null member
// comes back as a field whose typed readers then refuse it.
std::optional<TableField> TableField::Optional(std::string_view key) const {
    if (!Has(key)) {
        if (!value_->is_object()) Fail(fmt::format("expected an object, found {}", TypeName(*value_)));
        return std::nullopt;
    }
    return (*this)[key];
}

std::vector<TableField> TableField::Items(size_t minCount) const {
    if (!value_->is_array()) Fail(fmt::format("expected an array, found {}", TypeName(*value_)));
    if (value_->size() < minCount) Fail(fmt::format("expected at least {} entries, found {}", minCount, value_->size()));
    std::vector<TableField> items;
    items.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i)
        items.emplace_back((*value_)[i], table_, fmt::format("{}[{}]", path_, i));
    return items;
}

float TableField::Number(float lo, float hi) const {
    if (!value_->is_number()) Fail(fmt::format("expected a number, found {}", TypeName(*value_)));
    double v = value_->get<double>();
    // NaN compares false with both bounds, so it needs the isfinite test. The check runs on the
    // double, before narrowing to float.
    if (!std::isfinite(v) || v < lo || v > hi) Fail(fmt::format("{} is outside {}..{}", v, lo, hi));
    return static_cast<float>(v);
}

int TableField::Int(int lo, int hi) const {
    // 3.0 is refused here as well: JSON written with a fraction is stored as floating point, even
    // when its value is whole.
    if (!value_->is_number_integer()) Fail(fmt::format("expected a whole number, found {}", TypeName(*value_)));
    // Read wide: a huge value must not wrap into range.
    long long v = value_->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                     value_->get<unsigned long long>(), 1ull << 62))
                                               : value_->get<long long>();
    // An unsigned 18446744073709551615 cast directly would become -1 and could pass; capped at
    // 2^62 it stays above any int bound and is refused.
    if (v < lo || v > hi) Fail(fmt::format("{} is outside {}..{}", v, lo, hi));
    return static_cast<int>(v);
}

bool TableField::Bool() const {
    if (!value_->is_boolean()) Fail(fmt::format("expected true or false, found {}", TypeName(*value_)));
    return value_->get<bool>();
}

std::string TableField::String() const {
    if (!value_->is_string()) Fail(fmt::format("expected a string, found {}", TypeName(*value_)));
    return value_->get<std::string>();
}

// The index follows the order of the list, so reordering a caller's choices changes what it gets
// back. Matching is case-sensitive.
int TableField::Choice(std::initializer_list<std::string_view> choices) const {
    std::string s = String();
    int i = 0;
    for (std::string_view c : choices) {
        if (s == c) return i;
        ++i;
    }
    std::string all;
    for (std::string_view c : choices) all += (all.empty() ? "" : ", ") + std::string(c);
    Fail(fmt::format("\"{}\" is not one of {}", s, all));
}

// The length must be exact. A bad element is reported under its own index, such as "pos[1]",
// because Items gave it that path.
Vector2 TableField::Vec2(float lo, float hi) const {
    std::vector<TableField> items = Items();
    if (items.size() != 2) Fail(fmt::format("expected [x, z], found {} numbers", items.size()));
    return {items[0].Number(lo, hi), items[1].Number(lo, hi)};
}

Vector3 TableField::Vec3(float lo, float hi) const {
    std::vector<TableField> items = Items();
    if (items.size() != 3) Fail(fmt::format("expected [x, y, z], found {} numbers", items.size()));
    return {items[0].Number(lo, hi), items[1].Number(lo, hi), items[2].Number(lo, hi)};
}

Color TableField::Colour() const {
    std::string s = String();
    // Length is tested first so that s[0] and the digit pairs read below exist.
    bool ok = s.size() == 7 && s[0] == '#';
    for (size_t i = 1; ok && i < s.size(); ++i) ok = HexDigit(s[i]) >= 0;
    if (!ok) Fail(fmt::format("\"{}\" is not a colour like \"#a0b1c2\"", s));
    auto channel = [&](size_t at) { return static_cast<float>(HexDigit(s[at]) * 16 + HexDigit(s[at + 1])) / 255.0f; };
    // The pairs start at 1, 3 and 5, after the '#': "#ff8000" gives 255/255 = 1, 128/255 = about
    // 0.502 and 0. Alpha is fixed at 1.
    return {channel(1), channel(3), channel(5), 1.0f};
}

// The fallback covers absence only and is not checked against lo..hi; a member that is present but
// wrong still throws.
float TableField::Number(std::string_view key, float fallback, float lo, float hi) const {
    auto f = Optional(key);
    return f ? f->Number(lo, hi) : fallback;
}

int TableField::Int(std::string_view key, int fallback, int lo, int hi) const {
    auto f = Optional(key);
    return f ? f->Int(lo, hi) : fallback;
}

}  // namespace fh::content
