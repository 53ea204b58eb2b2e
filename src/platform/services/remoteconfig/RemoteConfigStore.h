#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/services/remoteconfig/RemoteConfigValues.h"

namespace fh {

class Logger;

// The activated parameters on disk, so the next run starts with them before its own
// fetch returns. Written whole to a temporary file and renamed over the old one, so a
// crash leaves either the old or the new set, never half of one.
class RemoteConfigStore {
public:
    struct Snapshot {
        RemoteConfigValues values;
        std::int64_t fetchedAtMs = 0;  // wall-clock time of the fetch, ms since 1970
    };

    static constexpr const char* kFileName = "remote-config.json";

    // An empty folder means nothing is persisted.
    explicit RemoteConfigStore(std::filesystem::path folder);

    // Nothing when there is no file; a damaged file is moved aside with a log line.
    std::optional<Snapshot> Load(Logger& log) const;
    bool Save(const Snapshot& snapshot, Logger& log) const;

private:
    void MoveAside(Logger& log, std::string_view reason) const;

    std::filesystem::path file_;
};

}  // namespace fh
