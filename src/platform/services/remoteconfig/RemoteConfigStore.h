#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/remoteconfig/RemoteConfigValues.h"

namespace fh {

class Logger;

// The activated parameters on disk, so the next run starts with them before its own
// fetch returns, and beside them a fetch that arrived too late to be activated (at
// quit), for the next run to activate. Written whole to a private temporary file and
// renamed over the old one, so a crash leaves either the old or the new set.
//
// The file is untrusted like everything in the data folder: it must be a JSON object
//   {"fetchedAt": <ms since 1970>, "values": {<name>: <string>, ...},
//    "fetched": {"fetchedAt": ..., "values": {...}}}        ("fetched" optional)
// nested no deeper than that; anything else is moved aside with a log line.
class RemoteConfigStore {
public:
    struct Snapshot {
        RemoteConfigValues values;
        std::int64_t fetchedAtMs = 0;  // wall-clock time of the fetch, ms since 1970
        bool operator==(const Snapshot&) const = default;
    };
    struct Contents {
        Snapshot active;
        std::optional<Snapshot> fetched;  // fetched, not yet activated
        bool operator==(const Contents&) const = default;
    };

    static constexpr const char* kFileName = "remote-config.json";

    // An empty folder means nothing is persisted.
    explicit RemoteConfigStore(std::filesystem::path folder);

    // Nothing when there is no file; a refused file is moved aside with a log line.
    std::optional<Contents> Load(Logger& log) const;
    bool Save(const Contents& contents, Logger& log) const;

private:
    void MoveAside(Logger& log, std::string_view reason) const;

    std::filesystem::path file_;
};

}  // namespace fh
