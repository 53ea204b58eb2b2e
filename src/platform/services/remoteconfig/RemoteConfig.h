#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/services/net/Url.h"
#include "platform/services/remoteconfig/RemoteConfigFetcher.h"
#include "platform/services/remoteconfig/RemoteConfigStore.h"
#include "platform/services/remoteconfig/RemoteConfigTask.h"
#include "platform/services/remoteconfig/RemoteConfigValues.h"

namespace fh {

class Engine;
class Logger;

struct RemoteConfigSettings {
    // Fetch() without a cache age serves a fetch younger than this without asking; 0 always asks.
    double minimumFetchIntervalSeconds = 0;
    // Longest a fetch may take; 0 means the service's default (kDefaultFetchTimeout).
    double fetchTimeoutSeconds = 0;
};

struct RemoteConfigOptions {
    std::string url;  // --remote-config-url; empty: every fetch completes as failed
};

// Remote configuration: string parameters fetched from an HTTP(S) or file address that
// answers one JSON object of name to string value. Fetches run on worker threads; their
// tasks complete at the start of a frame on the main thread. Activation makes the last
// successful fetch the values read, and keeps them in the data folder for the next run.
// A fetch in flight is real-world work: the headless loop keeps simulated time from
// running ahead of it, and quit gives it a grace to answer (a fetch answered then is
// kept for the next run to activate). Time-outs run on the real clock.
// Everything but the workers is main-thread only.
class RemoteConfig final : public EngineService {
public:
    static constexpr double kDefaultFetchTimeout = 10.0;
    static constexpr double kMaxFetchTimeout = 300.0;

    RemoteConfig(Engine& engine, RemoteConfigOptions options);
    ~RemoteConfig() override;
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    void SetSettings(RemoteConfigSettings settings);
    const RemoteConfigSettings& settings() const { return settings_; }
    // The values read for parameters that no activated fetch has set.
    void SetDefaults(RemoteConfigValues defaults);

    // Starts a fetch; a successful fetch younger than the cache age is served without
    // asking the server. Fetch() uses the minimum fetch interval as the cache age.
    RemoteConfigTask Fetch();
    RemoteConfigTask Fetch(double cacheAgeSeconds);
    // Makes the last successful fetch the active values and persists them; false when
    // there was nothing new to activate.
    bool Activate();

    // The activated value, else the default, else the empty string.
    std::string GetString(std::string_view name) const;
    const RemoteConfigValues& activeValues() const { return active_; }

    // What the service holds of earlier runs, as the data folder keeps it: nothing when
    // no fetch ever succeeded. A replay starts from what its recording started from.
    std::optional<RemoteConfigStore::Contents> Saved() const;
    // Makes `contents` what earlier runs left, in memory and in the file.
    void Restore(const RemoteConfigStore::Contents& contents);

    // Wall-clock milliseconds since 1970 used for cache ages (tests set their own).
    using WallClock = std::function<std::int64_t()>;
    void SetWallClock(WallClock clock);

    void BeginFrame() override;
    bool RealWorldWorkPending() const override;
    void Drain(std::chrono::steady_clock::time_point deadline) override;
    void Shutdown() override;

private:
    using SteadyClock = std::chrono::steady_clock;

    struct Fetched {
        RemoteConfigValues values;
        std::int64_t fetchedAtMs = 0;
        bool activated = false;
    };
    struct Pending {
        std::uint64_t id = 0;
        RemoteConfigTask task;
        std::shared_ptr<RemoteConfigFetcher> fetcher;  // null when answered without a worker
        std::thread worker;
        SteadyClock::time_point deadline;
        double timeout = 0;
        bool fromCache = false;
        bool answered = false;  // the worker's result came (or there is no worker)
    };
    struct Inbox {
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<std::pair<std::uint64_t, RemoteConfigFetchResult>> results;
    };

    void Take(RemoteConfigStore::Contents saved);
    double EffectiveTimeout() const;
    bool CacheFresh(double cacheAgeSeconds) const;
    Pending& AddPending();
    void Answer(std::uint64_t id, RemoteConfigFetchResult result);
    void StartWorker(Pending& pending);
    void DeliverResults();
    void ExpireOverdue();
    void Complete(Pending& pending, RemoteConfigFetchResult result);
    void ReapAnswered();
    bool WorkerOut() const;
    void AbandonUnanswered();
    void KeepUnactivatedFetch();

    Logger& log_;
    std::optional<Url> url_;
    std::string urlError_;
    RemoteConfigSettings settings_;
    RemoteConfigValues defaults_;
    RemoteConfigValues active_;
    std::int64_t activeFetchedAtMs_ = 0;
    std::uint64_t fetches_ = 0;  // successful fetches from the server in this run
    WallClock clock_;
    std::optional<Fetched> fetched_;
    RemoteConfigStore store_;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::uint64_t lastId_ = 0;
};

}  // namespace fh
