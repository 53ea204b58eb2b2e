#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

// The remotely tuned values, read from one JSON object whose member names are the
// field names. Missing members are 0; so is a member of the wrong type or out of its
// field's range, so one bad value never takes the others down with it.
struct ServerGameData {
    float TimeToForceDisplayAd = 0;  // seconds between forced ad breaks in the level
    int farmcity = 0;

    // The record of `text`, or nothing (with `error` set) when the text is not a JSON
    // object. `warnings` gets one line per member left at 0 for its type or range.
    static std::optional<ServerGameData> Parse(std::string_view text, std::string& error,
                                               std::vector<std::string>* warnings = nullptr);
};

}  // namespace fh
