#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace fh::content {

// A data table that cannot be used, with the table and the field it is about:
// "world.json: city.lots[2].side: expected one of north, south, east, west".
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value of a JSON table and where it sits in it, so that every complaint
// about a missing field or a wrong type names that field. Reading never
// guesses: a value of the wrong type or out of range throws TableError.
class TableField {
public:
    // The whole table; `table` names it in messages. Throws on a syntax error.
    static nlohmann::json Parse(std::string_view text, std::string_view table);
    TableField(const nlohmann::json& value, std::string_view table, std::string path = {});

    // A member that must be there.
    TableField operator[](std::string_view key) const;
    // A member that may be left out.
    std::optional<TableField> Optional(std::string_view key) const;
    bool Has(std::string_view key) const;
    // The elements of an array (at least `minCount`).
    std::vector<TableField> Items(size_t minCount = 0) const;

    // A finite number within lo..hi.
    float Number(float lo = -1e6f, float hi = 1e6f) const;
    int Int(int lo, int hi) const;
    bool Bool() const;
    std::string String() const;
    // A string that must be one of `choices`; returns its index.
    int Choice(std::initializer_list<std::string_view> choices) const;
    // [x, z] or [x, y, z], each a finite number within lo..hi.
    Vector2 Vec2(float lo = -1e6f, float hi = 1e6f) const;
    Vector3 Vec3(float lo = -1e6f, float hi = 1e6f) const;
    // "#rrggbb".
    Color Colour() const;

    // The same with a default for a member left out.
    float Number(std::string_view key, float fallback, float lo = -1e6f, float hi = 1e6f) const;
    int Int(std::string_view key, int fallback, int lo, int hi) const;

    [[noreturn]] void Fail(std::string_view what) const;
    const std::string& path() const { return path_; }

private:
    const nlohmann::json* value_;
    std::string_view table_;
    std::string path_;
};

}  // namespace fh::content
