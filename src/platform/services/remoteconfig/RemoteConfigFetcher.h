#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/net/Url.h"
#include "platform/services/remoteconfig/RemoteConfigValues.h"

namespace httplib {
class Client;
}

namespace fh {

struct RemoteConfigFetchResult {
    bool ok = false;
    RemoteConfigValues values;
    std::string error;  // why it failed, for the log line
};

// One blocking fetch of the configuration document, run on a worker thread: an HTTP(S)
// GET or a local file read, bounded in size and time, then parsed.
class RemoteConfigFetcher {
public:
    static constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 20;

    RemoteConfigFetcher(Url url, double timeoutSeconds);
    ~RemoteConfigFetcher();
    RemoteConfigFetcher(const RemoteConfigFetcher&) = delete;
    RemoteConfigFetcher& operator=(const RemoteConfigFetcher&) = delete;

    // Blocking; the worker thread's whole job.
    RemoteConfigFetchResult Run();
    // From the main thread: abandon a request in flight (time-out, shutdown).
    void Cancel();

    // A JSON object whose members are all strings; anything else is refused with a reason.
    static std::optional<RemoteConfigValues> ParseDocument(std::string_view body, std::string* error);

private:
    RemoteConfigFetchResult FetchHttp();
    RemoteConfigFetchResult FetchFile() const;
    RemoteConfigFetchResult Finish(const std::string& body) const;

    Url url_;
    double timeout_;
    // Set once in the constructor; Cancel's stop() is the client's own cross-thread abort.
    std::unique_ptr<httplib::Client> client_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace fh
