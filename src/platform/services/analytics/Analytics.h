#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/services/analytics/AnalyticsStatus.h"
#include "platform/services/analytics/EventJournal.h"
#include "platform/services/analytics/EventUploader.h"

namespace fh {

class Engine;
class Logger;

struct AnalyticsOptions {
    std::string uploadUrl;              // --analytics-url; empty: events stay in the file
    double flushIntervalSeconds = 0.5;  // queued lines reach the file at least this often
    UploadPolicy upload;
};

// Analytics: named events as JSON lines in events.jsonl in the data folder, written by a
// background writer, and with an upload address delivered in batches by a background
// uploader that keeps what the collector has not acknowledged on disk. Every operation
// is main-thread only; the dependency check answers at the start of the next frame.
class Analytics final : public EngineService {
public:
    static constexpr std::string_view kEventLogin = "login";
    static constexpr std::size_t kMaxEventNameBytes = 4096;
    static constexpr std::size_t kMaxQueuedLines = 65536;

    Analytics(Engine& engine, AnalyticsOptions options = {});
    ~Analytics() override;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Checks that events can be kept; the continuation runs on the main thread next frame.
    void CheckDependencies(std::function<void(AnalyticsStatus)> onDone);
    void SetCollectionEnabled(bool enabled) { collection_ = enabled; }
    bool collectionEnabled() const { return collection_; }
    // The name is data: written escaped, never interpreted.
    void LogEvent(std::string_view name);

    const std::string& sessionId() const { return session_; }
    // Writes every queued line now (tests; quit does it too).
    void Flush();
    // Events the collector acknowledged in this run; 0 without an upload address.
    std::uint64_t eventsUploaded() const;

    void BeginFrame() override;
    void SaveState() override;
    void Shutdown() override;

private:
    std::string FormatLine(std::string_view name) const;
    void WriterLoop();
    void WriteQueued();
    void StartUploader(const std::string& address);

    Logger& log_;
    AnalyticsOptions options_;
    std::string session_;
    EventJournal journal_;
    std::unique_ptr<EventUploader> uploader_;
    std::vector<std::function<void()>> nextFrame_;
    bool collection_ = true;
    bool shutDown_ = false;

    std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::vector<std::string> queue_;
    bool stopping_ = false;
    bool flushRequested_ = false;
    std::mutex writeMutex_;     // one writer at a time keeps the lines in order
    bool writeFailing_ = false;  // guarded by writeMutex_
    std::thread writer_;
};

}  // namespace fh
