/*
 * Routes debug lines and trace events from the whole program to a sink, a capture list, an
 * observer or stderr. Debug and Trace look up the current engine's Logger; its Log and Trace
 * methods build a record and hand it to Emit, which decides where it goes. The enabled categories
 * live in a set guarded by the mutex and are mirrored as bits in an atomic word, so the frequent
 * question whether a line is wanted seldom needs the lock. Whoever changes the guarded state must
 * update the matching bit too.
 */
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <thread>

#include "platform/core/Engine.h"

namespace fh {

namespace {
// The --trace flag names a category in the plural where the line uses the singular.
std::string_view CanonicalCategory(std::string_view c) {
    if (c == "scenes") return "scene";
    return c;
}

// The categories the game writes, each with a bit of its own.
constexpr std::array<std::string_view, 13> kKnownCategories = {
    "scene", "ui", "log", "analytics", "ads", "input", "prefs", "audio", "os", "timeline", "camera", "level", "nav",
};

// Length and first letter pick the one known category a name can be, so the check
// asked on every text set makes a single comparison.
constexpr unsigned HashSlot(std::string_view c) {
    // "scene" gives 5 * 5 + 115 = 140, and 140 & 31 is slot 12; "ui" gives 127 and slot 31. The
    // first character is read unchecked, so the name must not be empty.
    return (static_cast<unsigned>(c.size()) * 5u + static_cast<unsigned char>(c[0])) & 31u;
}

// Built at compile time; -1 marks a slot without a category. If two names shared a slot, the later
// would overwrite the earlier, which the check below turns into a build error.
constexpr std::array<int8_t, 32> kCategoryBySlot = [] {
    std::array<int8_t, 32> table{};
    table.fill(-1);
    for (size_t i = 0; i < kKnownCategories.size(); ++i) table[HashSlot(kKnownCategories[i])] = static_cast<int8_t>(i);
    return table;
}();

constexpr bool EveryKnownCategoryHasItsOwnSlot() {
    for (size_t i = 0; i < kKnownCategories.size(); ++i)
        if (kCategoryBySlot[HashSlot(kKnownCategories[i])] != static_cast<int8_t>(i)) return false;
    return true;
}
static_assert(EveryKnownCategoryHasItsOwnSlot(), "two known trace categories share a slot: change HashSlot");
}  // namespace

// Returns the category's index, which is also its bit number in `switches_`, or -1. The final
// comparison is needed because unknown names can land on a used slot: "map" hashes to 28, the slot
// of "timeline".
int Logger::KnownCategory(std::string_view canonical) {
    if (canonical.empty()) return -1;
    int candidate = kCategoryBySlot[HashSlot(canonical)];
    return candidate >= 0 && kKnownCategories[static_cast<size_t>(candidate)] == canonical ? candidate : -1;
}

// Cheapest tests first; only a name outside the known list, with some such name enabled, reaches
// the lock. The mutex is not recursive, so callers must not hold it.
bool Logger::SwitchedOn(std::string_view canonical, uint32_t switches) const {
    if (switches & kAllBit) return true;
    int known = KnownCategory(canonical);
    if (known >= 0) return (switches & (1u << known)) != 0;
    if (!(switches & kOtherBit)) return false;
    std::lock_guard lock(mutex_);
    return categories_.count(canonical) > 0;
}

// The atomic read-modify-write leaves the other bits alone. Relaxed order is enough because the
// bits guard no other data: Emit decides again under the mutex.
void Logger::SetSwitch(uint32_t bit, bool on) {
    if (on)
        switches_.fetch_or(bit, std::memory_order_relaxed);
    else
        switches_.fetch_and(~bit, std::memory_order_relaxed);
}

// Makes no Wants check, unlike Trace: debug lines are passed on whatever categories are enabled.
void Logger::Log(LogLevel level, std::string_view text) {
    LogRecord r;
    r.category = "log";
    r.level = level;
    r.text = std::string(text);
    Emit(std::move(r));
}

void Logger::Trace(std::string_view category, std::string_view text) {
    // Turns unwanted lines away before any string is copied.
    if (!Wants(category)) return;
    LogRecord r;
    r.category = std::string(CanonicalCategory(category));
    r.text = std::string(text);
    Emit(std::move(r));
}

void Logger::EnableTrace(std::string_view category) {
    std::lock_guard lock(mutex_);
    if (category == "all") {
        all_ = true;
        SetSwitch(kAllBit, true);
        return;
    }
    std::string_view canonical = CanonicalCategory(category);
    categories_.insert(std::string(canonical));
    int known = KnownCategory(canonical);
    // Names outside the known list share one bit, so that bit only says the set is worth
    // searching.
    SetSwitch(known >= 0 ? 1u << known : kOtherBit, true);
}

// Capturing and observing are masked out, so this can be false while Wants is true: it tells
// whether the category itself was switched on.
bool Logger::TraceEnabled(std::string_view category) const {
    const uint32_t switches = switches_.load(std::memory_order_relaxed);
    return (switches & ~(kCaptureBit | kObserveBit)) != 0 && SwitchedOn(CanonicalCategory(category), switches);
}

bool Logger::WantsSlow(std::string_view category, uint32_t switches) const {
    return SwitchedOn(CanonicalCategory(category), switches);
}

void Logger::SetClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
    // Must be called on the thread that owns the state the clock reads, since Emit calls the clock
    // on this thread only.
    clockThread_ = std::this_thread::get_id();
}

void Logger::SetSink(Sink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void Logger::SetCapture(bool on) {
    std::lock_guard lock(mutex_);
    capture_ = on;
    SetSwitch(kCaptureBit, on);
}

void Logger::SetObserver(Sink observer) {
    std::lock_guard lock(mutex_);
    // Has to come before the move, after which `observer` can no longer be relied on to tell
    // whether one was given.
    SetSwitch(kObserveBit, static_cast<bool>(observer));
    observer_ = std::move(observer);
}

std::vector<LogRecord> Logger::Captured() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

std::vector<std::string> Logger::CapturedLines(std::string_view category) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    // Records are stored under the canonical name, so asking for "scenes" finds those of "scene".
    for (auto& r : captured_)
        if (r.category == CanonicalCategory(category)) out.push_back(r.text);
    return out;
}

bool Logger::Contains(std::string_view text, std::string_view category) const {
    std::lock_guard lock(mutex_);
    for (auto& r : captured_)
        if (r.category == CanonicalCategory(category) && r.text.find(text) != std::string::npos) return true;
    return false;
}

void Logger::ClearCaptured() {
    std::lock_guard lock(mutex_);
    captured_.clear();
}

std::string Logger::Format(const LogRecord& r) {
    return fmt::format("[{:8.3f}] {}: {}", r.time, r.category, r.text);
}

// Gathers its decisions under the lock and calls the sinks after releasing it, so a sink may log
// again without deadlocking. The clock does run under the lock and must not call back into the
// logger.
void Logger::Emit(LogRecord record) {
    Sink sink;
    Sink observer;
    bool traced;
    {
        std::lock_guard lock(mutex_);
        // The clock reads engine state owned by the main thread; worker lines keep time 0
        // rather than racing on it.
        if (clock_ && std::this_thread::get_id() == clockThread_) record.time = clock_();
        // Comes before the category filter, so tests also see lines whose category is off.
        if (capture_) captured_.push_back(record);
        traced = all_ || categories_.count(record.category) > 0;
        observer = observer_;
        if (record.category == "log" || traced) sink = sink_;
    }
    // The observer too gets the record whether or not its category is enabled; the filter follows.
    if (observer) observer(record);
    if (record.category != "log" && !traced) return;
    if (sink) {
        sink(record);
        return;
    }
    WriteToStderr(record, traced);
}

// A traced record carries time and category but no level word; an untraced error "x" comes out as
// "error: x". The newline is added first so that the line goes out in one write.
void Logger::WriteToStderr(const LogRecord& record, bool traced) {
    std::string line = traced ? Format(record) : record.text;
    if (!traced && record.level == LogLevel::Error) line = "error: " + line;
    if (!traced && record.level == LogLevel::Warning) line = "warning: " + line;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

namespace {
Logger* CurrentLogger() {
    Engine* e = Engine::TryGet();
    return e ? &e->log() : nullptr;
}
void Write(LogLevel level, std::string_view text) {
    if (Logger* l = CurrentLogger()) {
        l->Log(level, text);
        return;
    }
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}
}  // namespace

namespace Debug {
void Log(std::string_view text) { Write(LogLevel::Info, text); }
void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void LogError(std::string_view text) { Write(LogLevel::Error, text); }
}  // namespace Debug

namespace Trace {
bool Enabled(std::string_view category) {
    Logger* l = CurrentLogger();
    return l && l->Wants(category);
}
void Emit(std::string_view category, std::string_view text) {
    // Without an engine the event is dropped, whereas a debug line still reaches stderr.
    if (Logger* l = CurrentLogger()) l->Trace(category, text);
}
}  // namespace Trace

}  // namespace fh
