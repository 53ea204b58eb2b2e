#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/services/analytics/AnalyticsStatus.h"
#include "platform/services/analytics/EventJournal.h"
#include "platform/services/analytics/EventUploader.h"

namespace fh {

class Engine;
class Logger;

struct AnalyticsOptions {
    std::string uploadUrl;  // --analytics-url; empty: events stay in the file
    UploadPolicy upload;
};

// Analytics: named events as JSON lines in events.jsonl in the data folder, each written
// to the file as it is logged, and with an upload address delivered in batches by a
// background uploader that keeps what the collector has not acknowledged on disk. Every
// operation is main-thread only; the dependency check answers at the start of the next
// frame.
//
// The line format, one JSON object per line:
//   {"time":"2026-12-22T20:42:48.123Z","session":"<32 hex digits>","seq":<n>,"event":"<name>"}
// "session" is new for every run, "seq" counts the run's events from 1: together they
// are the event's unique id. A batch cut off after the collector took it (a quit, a lost
// answer) is sent again by a later run; a collector drops any (session, seq) it already has.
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
    // Writes now the lines that could not be written when logged (the file was unwritable).
    void Flush();
    // Events the collector acknowledged in this run; 0 without an upload address.
    std::uint64_t eventsUploaded() const;

    void BeginFrame() override;
    void SaveState() override;
    // A POST in flight, not a wait before the next try.
    bool RealWorldWorkPending() const override;
    void Drain(std::chrono::steady_clock::time_point deadline) override;
    void Shutdown() override;

private:
    std::string FormatLine(std::string_view name);
    bool WriteUnwritten();
    void StartUploader(const std::string& address);

    Logger& log_;
    AnalyticsOptions options_;
    std::string session_;
    EventJournal journal_;
    std::unique_ptr<EventUploader> uploader_;
    std::vector<std::function<void()>> nextFrame_;
    bool collection_ = true;
    bool shutDown_ = false;

    std::uint64_t seq_ = 0;
    std::deque<std::string> unwritten_;  // in order, ahead of any new line
    bool writeFailing_ = false;
};

}  // namespace fh
