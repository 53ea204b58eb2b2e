#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fh {

enum class LogLevel { Info, Warning, Error };

// One trace event or debug line as a test or the console sees it.
struct LogRecord {
    std::string category;  // "log" for debug lines, else a trace category ("scene", "ui", ...)
    LogLevel level = LogLevel::Info;
    double time = 0;       // simulated seconds since the engine started
    std::string text;
};

// The one logger of an engine. Debug lines always reach the console (stderr, or
// a test's capture); trace events only for the categories switched on.
// Safe to call from any thread: worker threads of services log too.
class Logger {
public:
    using Sink = std::function<void(const LogRecord&)>;
    using Clock = std::function<double()>;

    void Log(LogLevel level, std::string_view text);
    void Trace(std::string_view category, std::string_view text);

    // Categories of --trace ("scene", "ui", "log", "analytics", "ads", "input", "prefs", or "all").
    void EnableTrace(std::string_view category);
    bool TraceEnabled(std::string_view category) const;
    // True when a trace line of this category would be kept (enabled, or capturing):
    // callers skip building costly texts otherwise. Lock-free for the categories the
    // game writes, as it is asked on every text set and input event.
    bool Wants(std::string_view category) const {
        const uint32_t switches = switches_.load(std::memory_order_relaxed);
        if (switches == 0) return false;
        if (switches & (kCaptureBit | kObserveBit)) return true;
        return WantsSlow(category, switches);
    }

    void SetClock(Clock clock);
    // Replaces the console writer; used by tests to capture everything.
    void SetSink(Sink sink);
    // Every record is also kept when capturing is on (tests read them back).
    void SetCapture(bool on);
    // Also hands every record of every category to `observer` (empty: none) as it is
    // made, on the thread that made it; trace texts are made for it as if all were on.
    // A recorded run keeps the lines its driver writes between frames this way.
    void SetObserver(Sink observer);
    std::vector<LogRecord> Captured() const;
    std::vector<std::string> CapturedLines(std::string_view category = "log") const;
    bool Contains(std::string_view text, std::string_view category = "log") const;
    void ClearCaptured();

    // "[  12.345] scene: loaded 1 \"Splash\""
    static std::string Format(const LogRecord& record);

private:
    // Bits of `switches_`: one per category the game writes (see Log.cpp), and these.
    static constexpr uint32_t kObserveBit = 1u << 28;  // an observer is set
    static constexpr uint32_t kAllBit = 1u << 29;      // "all"
    static constexpr uint32_t kCaptureBit = 1u << 30;  // capturing
    static constexpr uint32_t kOtherBit = 1u << 31;    // some category outside the known ones
    static int KnownCategory(std::string_view canonical);
    bool SwitchedOn(std::string_view canonical, uint32_t switches) const;
    bool WantsSlow(std::string_view category, uint32_t switches) const;
    void SetSwitch(uint32_t bit, bool on);

    void Emit(LogRecord record);
    static void WriteToStderr(const LogRecord& record, bool traced);

    // Written under the mutex, read without it.
    std::atomic<uint32_t> switches_{0};
    mutable std::mutex mutex_;
    std::set<std::string, std::less<>> categories_;
    bool all_ = false;
    bool capture_ = false;
    std::vector<LogRecord> captured_;
    Sink sink_;
    Sink observer_;
    Clock clock_;
    std::thread::id clockThread_;
};

// The component-facing debug log of the current engine.
namespace Debug {
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
}  // namespace Debug

// Trace events for --trace; cheap when the category is off.
namespace Trace {
bool Enabled(std::string_view category);
void Emit(std::string_view category, std::string_view text);
}  // namespace Trace

}  // namespace fh
