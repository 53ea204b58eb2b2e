#include "platform/services/analytics/Analytics.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fh {

namespace {

// A fresh id per run; the engine's seeded random source would repeat it across runs.
std::string NewSessionId() {
    std::random_device device;
    std::uniform_int_distribution<std::uint32_t> word;
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", word(device), word(device), word(device), word(device));
}

// "2026-12-22T20:42:48.123Z"
std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
}

std::string JsonString(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The trace shows the name itself; only control characters are escaped so that a name
// cannot forge console lines.
std::string TraceText(std::string_view name) {
    std::string out;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += fmt::format("\\u{:04x}", u);
        }
    }
    return out;
}

}  // namespace

Analytics::Analytics(Engine& engine, AnalyticsOptions options)
    : log_(engine.log()),
      options_(std::move(options)),
      session_(NewSessionId()),
      journal_(engine.options().dataDir, engine.log()) {
    if (!std::isfinite(options_.flushIntervalSeconds) || options_.flushIntervalSeconds <= 0 ||
        options_.flushIntervalSeconds > 1.0)
        options_.flushIntervalSeconds = 0.5;
    if (!options_.uploadUrl.empty()) StartUploader(options_.uploadUrl);
    writer_ = std::thread([this] { WriterLoop(); });
}

Analytics::~Analytics() { Shutdown(); }

void Analytics::StartUploader(const std::string& address) {
    std::string error;
    auto url = Url::Parse(address, &error);
    if (url && !url->IsHttp()) error = "uploads need an http or https address";
    if (!url || !url->IsHttp()) {
        log_.Log(LogLevel::Error, "Analytics: upload address refused: " + error + "; events stay in the file");
        return;
    }
    uploader_ = std::make_unique<EventUploader>(journal_, *url, options_.upload, log_);
    uploader_->Start();
}

void Analytics::CheckDependencies(std::function<void(AnalyticsStatus)> onDone) {
    std::string error;
    AnalyticsStatus status = AnalyticsStatus::Available;
    if (journal_.file().empty()) status = AnalyticsStatus::NoDataFolder;
    else if (!journal_.Open(&error)) status = AnalyticsStatus::SinkNotWritable;
    if (status != AnalyticsStatus::Available)
        log_.Log(LogLevel::Error, fmt::format("Analytics: events cannot be kept ({}){}", AnalyticsStatusName(status),
                                              error.empty() ? "" : ": " + error));
    if (onDone) nextFrame_.push_back([onDone = std::move(onDone), status] { onDone(status); });
}

void Analytics::LogEvent(std::string_view name) {
    if (!collection_) return;
    if (name.size() > kMaxEventNameBytes) {
        log_.Log(LogLevel::Error, fmt::format("Analytics: event name of {} bytes refused (at most {})", name.size(),
                                              kMaxEventNameBytes));
        return;
    }
    Trace::Emit("analytics", TraceText(name));
    bool dropped = false;
    {
        std::lock_guard lock(queueMutex_);
        dropped = queue_.size() >= kMaxQueuedLines;
        if (!dropped) queue_.push_back(FormatLine(name));
    }
    if (dropped) log_.Log(LogLevel::Error, "Analytics: event queue full (events.jsonl unwritable); event dropped");
    if (shutDown_) WriteQueued();
}

std::string Analytics::FormatLine(std::string_view name) const {
    return "{\"time\":\"" + UtcTimestamp() + "\",\"session\":\"" + session_ + "\",\"event\":" + JsonString(name) + "}";
}

void Analytics::Flush() { WriteQueued(); }

std::uint64_t Analytics::eventsUploaded() const { return uploader_ ? uploader_->eventsDelivered() : 0; }

void Analytics::BeginFrame() {
    std::vector<std::function<void()>> due;
    due.swap(nextFrame_);
    for (auto& fn : due) fn();
}

void Analytics::SaveState() {
    {
        std::lock_guard lock(queueMutex_);
        flushRequested_ = true;
    }
    queueWake_.notify_all();
}

void Analytics::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueWake_.notify_all();
    if (writer_.joinable()) writer_.join();
    WriteQueued();
    if (uploader_) uploader_->Stop();
}

void Analytics::WriterLoop() {
    auto interval = std::chrono::duration<double>(options_.flushIntervalSeconds);
    for (;;) {
        bool stop = false;
        {
            std::unique_lock lock(queueMutex_);
            queueWake_.wait_for(lock, interval, [this] { return stopping_ || flushRequested_; });
            flushRequested_ = false;
            stop = stopping_;
        }
        WriteQueued();
        if (stop) return;
    }
}

void Analytics::WriteQueued() {
    std::lock_guard writeLock(writeMutex_);
    std::vector<std::string> lines;
    {
        std::lock_guard lock(queueMutex_);
        lines.swap(queue_);
    }
    if (lines.empty()) return;
    std::string error;
    if (!journal_.Append(lines, &error)) {
        // Keep them, in order, ahead of anything logged meanwhile; the next flush retries.
        std::lock_guard lock(queueMutex_);
        queue_.insert(queue_.begin(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
        if (!writeFailing_) log_.Log(LogLevel::Error, "Analytics: " + error + "; events kept in memory");
        writeFailing_ = true;
        return;
    }
    if (writeFailing_) log_.Log(LogLevel::Info, "Analytics: events.jsonl writable again");
    writeFailing_ = false;
    if (uploader_) uploader_->Wake();
}

}  // namespace fh
