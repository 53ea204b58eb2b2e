/*
 * Turns a configuration text into a ServerGameData record. Parse gives up on the whole text only
 * when BoundedJson refuses it or it is not an object; after that each field goes through Member,
 * which finds it by name and converts it with AsFloat or AsInt. A converter answers nothing for a
 * value its field cannot hold, and Member then warns and uses 0.
 */
#include "startup/ServerGameData.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/services/files/BoundedJson.h"

namespace fh {

namespace {

using Json = nlohmann::json;

void Warn(std::vector<std::string>* warnings, const char* member, const char* why) {
    if (warnings) warnings->push_back(std::string(member) + " " + why + "; left at 0");
}

// A finite number that fits a 32-bit float (a double beyond that range has no float value).
std::optional<float> AsFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    // The range is checked before the cast: 1e39 is a valid double but exceeds the largest float,
    // about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

// A whole number that fits a 32-bit int; 7.0 counts as whole, 7.5 does not.
std::optional<int> AsInt(const Json& v) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // Tested first because is_number_integer is also true for unsigned values; 3000000000 is
    // refused here as above 2147483647.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 7.5 differs from its truncation 7 and is refused; the range test must precede the cast,
        // which is undefined for values outside int.
        if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d > hi) return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

template <class T, class Convert>
T Member(const Json& object, const char* member, Convert convert, std::vector<std::string>* warnings) {
    auto it = object.find(member);
    // A missing member gives no warning.
    if (it == object.end()) return T{};
    if (auto value = convert(*it)) return *value;
    Warn(warnings, member, it->is_number() ? "is out of range" : "is not a number");
    return T{};
}

}  // namespace

std::optional<ServerGameData> ServerGameData::Parse(std::string_view text, std::string& error,
                                                     std::vector<std::string>* warnings) {
    auto parsed = BoundedJson::Parse(text, &error);
    if (!parsed) return std::nullopt;
    const Json& doc = *parsed;
    if (!doc.is_object()) {
        error = std::string("a JSON ") + doc.type_name() + ", not an object";
        return std::nullopt;
    }
    ServerGameData data;
    data.TimeToForceDisplayAd = Member<float>(doc, "TimeToForceDisplayAd", AsFloat, warnings);
    data.farmcity = Member<int>(doc, "farmcity", AsInt, warnings);
    return data;
}

}  // namespace fh
