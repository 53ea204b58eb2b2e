/*
 * Records named events as JSON lines in a journal file and, when an upload address is set, has an
 * uploader send them from there. LogEvent formats a line into a memory queue, WriteUnwritten moves
 * the queue to the journal, and the uploader is woken only once the queue is empty. Flush, Drain
 * and Shutdown push out what is left.
 */
#include "platform/services/analytics/Analytics.h"

#include <fmt/format.h>

#include <chrono>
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
    // Four 32-bit words at eight hex digits each make an id of 32 digits.
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", word(device), word(device), word(device), word(device));
}

// "2026-12-22T20:42:48.123Z"
std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    // The remainder is the part within the second: 1700000000123 ms gives 123.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
}

std::string JsonString(std::string_view text) {
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The trace shows the name itself; only control characters are escaped so that a name
// cannot forge console lines.
std::string TraceText(std::string_view name) {
    std::string out;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up would compare below 0x20 and be escaped; the
        // cast lets UTF-8 text through.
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
    if (!options_.uploadUrl.empty()) StartUploader(options_.uploadUrl);
}

Analytics::~Analytics() { Shutdown(); }

void Analytics::StartUploader(const std::string& address) {
    std::string error;
    auto url = Url::Parse(address, &error);
    // Parse succeeded here but the scheme is wrong, so the message has to be set by hand.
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
    // Queued for BeginFrame, so the callback never runs inside this call.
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
    // Lines pile up only while the journal refuses them; the cap bounds memory, and the newest
    // event is the one dropped.
    if (unwritten_.size() >= kMaxQueuedLines) {
        log_.Log(LogLevel::Error, "Analytics: event queue full (events.jsonl unwritable); event dropped");
        return;
    }
    unwritten_.push_back(FormatLine(name));
    if (WriteUnwritten() && uploader_) uploader_->Wake();
}

std::string Analytics::FormatLine(std::string_view name) {
    // Refused and dropped events return before this point, so they use up no sequence number.
    return "{\"time\":\"" + UtcTimestamp() + "\",\"session\":\"" + session_ + "\",\"seq\":" + std::to_string(++seq_) +
           ",\"event\":" + JsonString(name) + "}";
}

void Analytics::Flush() {
    if (WriteUnwritten() && uploader_) uploader_->Wake();
}

std::uint64_t Analytics::eventsUploaded() const { return uploader_ ? uploader_->eventsDelivered() : 0; }

void Analytics::BeginFrame() {
    std::vector<std::function<void()>> due;
    // Swapped out first: a callback that queues another one does not disturb this loop, and the
    // new one runs next frame.
    due.swap(nextFrame_);
    for (auto& fn : due) fn();
}

void Analytics::SaveState() { Flush(); }

bool Analytics::RealWorldWorkPending() const { return uploader_ && uploader_->requestInFlight(); }

void Analytics::Drain(std::chrono::steady_clock::time_point deadline) {
    Flush();
    if (!uploader_) return;
    uploader_->Drain(deadline);
    uploader_->Stop();  // what is still out at the deadline is cut; a later run sends it again
}

void Analytics::Shutdown() {
    // The destructor calls this too, so an explicit earlier call must make the second one do
    // nothing.
    if (shutDown_) return;
    shutDown_ = true;
    Flush();
    if (uploader_) uploader_->Stop();
}

// True when every line is in the file. Lines that cannot be written wait in memory, in
// order, and go first at the next event or flush.
bool Analytics::WriteUnwritten() {
    while (!unwritten_.empty()) {
        std::string error;
        if (!journal_.Append(unwritten_.front(), &error)) {
            // Logged only on the first failure of a run; the flag stays set until a pass empties
            // the queue.
            if (!writeFailing_) log_.Log(LogLevel::Error, "Analytics: " + error + "; events kept in memory");
            writeFailing_ = true;
            return false;
        }
        // Removed only after the append succeeded, so a failed line stays at the front and the
        // order holds.
        unwritten_.pop_front();
    }
    if (writeFailing_) log_.Log(LogLevel::Info, "Analytics: events.jsonl writable again");
    writeFailing_ = false;
    return true;
}

}  // namespace fh
