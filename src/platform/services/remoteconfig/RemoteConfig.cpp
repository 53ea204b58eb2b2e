/*
 * Serves string parameters from an activated set backed by defaults, while fetches run on worker
 * threads. Fetch adds a Pending entry, and its answer, whether from a worker, the cache or an
 * immediate failure, is posted to the mutex-guarded inbox. BeginFrame empties the inbox on the
 * main thread and completes the tasks, so it has to keep running for them to finish. A successful
 * fetch lands in fetched_ and reaches readers only once Activate copies it to active_. At quit,
 * Drain gives late answers a chance and Shutdown joins the threads.
 */
#include "platform/services/remoteconfig/RemoteConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fh {

namespace {

// Uses the system clock rather than the steady one, because these times are saved and compared
// again in a later run.
std::int64_t NowUnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// NaN, infinity and negatives all become 0, so an infinite cache age means "always ask", not
// "cache forever".
double Sanitised(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

}  // namespace

RemoteConfig::RemoteConfig(Engine& engine, RemoteConfigOptions options)
    : log_(engine.log()), store_(engine.options().dataDir) {
    if (!options.url.empty()) {
        // A refused address leaves url_ empty and its reason in urlError_, which each later
        // uncached Fetch repeats in its failure.
        url_ = Url::Parse(options.url, &urlError_);
        if (!url_) log_.Log(LogLevel::Error, "Remote config: address refused: " + urlError_);
    }
    clock_ = NowUnixMs;
    if (auto saved = store_.Load(log_)) Take(std::move(*saved));
}

// The inverse of Saved(): without a separate fetched snapshot, the last fetch is the active set
// itself and is marked activated, so Activate has nothing to do but the cache can still serve it.
void RemoteConfig::Take(RemoteConfigStore::Contents saved) {
    active_ = saved.active.values;
    activeFetchedAtMs_ = saved.active.fetchedAtMs;
    if (saved.fetched)
        fetched_ = Fetched{std::move(saved.fetched->values), saved.fetched->fetchedAtMs, false};
    else
        fetched_ = Fetched{std::move(saved.active.values), saved.active.fetchedAtMs, true};
}

std::optional<RemoteConfigStore::Contents> RemoteConfig::Saved() const {
    if (!fetched_) return std::nullopt;
    // A fetch that was never followed by an activation gives an empty active set with time 0 plus
    // the fetched snapshot.
    RemoteConfigStore::Contents out{{active_, activeFetchedAtMs_}, std::nullopt};
    if (!fetched_->activated) out.fetched = RemoteConfigStore::Snapshot{fetched_->values, fetched_->fetchedAtMs};
    return out;
}

void RemoteConfig::Restore(const RemoteConfigStore::Contents& contents) {
    Take(contents);
    store_.Save(contents, log_);
}

// An empty function puts the real clock back, so clock_ can be called without a check.
void RemoteConfig::SetWallClock(WallClock clock) { clock_ = clock ? std::move(clock) : WallClock(NowUnixMs); }

RemoteConfig::~RemoteConfig() { Shutdown(); }

// Affects later fetches only, since one in flight keeps the time-out stored in its Pending entry.
// A time-out of 500 becomes 300; -5 becomes 0, which EffectiveTimeout turns into 10.
void RemoteConfig::SetSettings(RemoteConfigSettings settings) {
    settings.minimumFetchIntervalSeconds = Sanitised(settings.minimumFetchIntervalSeconds);
    settings.fetchTimeoutSeconds = std::min(Sanitised(settings.fetchTimeoutSeconds), kMaxFetchTimeout);
    settings_ = settings;
}

void RemoteConfig::SetDefaults(RemoteConfigValues defaults) { defaults_ = std::move(defaults); }

RemoteConfigTask RemoteConfig::Fetch() { return Fetch(settings_.minimumFetchIntervalSeconds); }

RemoteConfigTask RemoteConfig::Fetch(double cacheAgeSeconds) {
    Pending& pending = AddPending();
    // The cache is tried before the address, so a fresh fetch is served even when no address is
    // configured. These answers also go through the inbox, so the task completes in a later
    // DeliverResults and not inside this call.
    if (CacheFresh(Sanitised(cacheAgeSeconds))) {
        pending.fromCache = true;
        Answer(pending.id, {true, fetched_->values, {}});
    } else if (!url_) {
        std::string why = urlError_.empty() ? "no address configured (--remote-config-url)" : "address refused: " + urlError_;
        Answer(pending.id, {false, {}, why});
    } else {
        StartWorker(pending);
    }
    return pending.task;
}

bool RemoteConfig::Activate() {
    if (!fetched_ || fetched_->activated) return false;
    fetched_->activated = true;
    // Copied, not moved: fetched_ goes on serving as the cache after activation.
    active_ = fetched_->values;
    activeFetchedAtMs_ = fetched_->fetchedAtMs;
    store_.Save({{active_, activeFetchedAtMs_}, std::nullopt}, log_);
    log_.Log(LogLevel::Info, fmt::format("Remote config: {} parameter(s) activated", active_.size()));
    return true;
}

std::string RemoteConfig::GetString(std::string_view name) const {
    // Presence decides, not content: an activated empty string hides the default.
    if (auto it = active_.find(name); it != active_.end()) return it->second;
    if (auto it = defaults_.find(name); it != defaults_.end()) return it->second;
    return {};
}

// Delivery comes before expiry, so an answer already in the inbox wins even if its deadline has
// just passed. Reaping comes last, to drop entries answered in this same frame.
void RemoteConfig::BeginFrame() {
    DeliverResults();
    ExpireOverdue();
    ReapAnswered();
}

bool RemoteConfig::RealWorldWorkPending() const { return WorkerOut(); }

// Skips answers that came without a worker, and expired fetches whose thread may still be running,
// since nobody waits for their result.
bool RemoteConfig::WorkerOut() const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [](auto& p) { return p->fetcher && !p->answered && !p->task.IsCompleted(); });
}

void RemoteConfig::Drain(std::chrono::steady_clock::time_point deadline) {
    // The count shows whether a fetch succeeded during the drain; only then is the file rewritten.
    const std::uint64_t fetchesBefore = fetches_;
    DeliverResults();
    while (WorkerOut() && SteadyClock::now() < deadline) {
        {
            std::unique_lock lock(inbox_->mutex);
            // The predicate covers an answer posted between the delivery above and this wait,
            // whose notification would otherwise be missed.
            inbox_->arrived.wait_until(lock, deadline, [this] { return !inbox_->results.empty(); });
        }
        DeliverResults();
    }
    AbandonUnanswered();
    if (fetches_ != fetchesBefore) KeepUnactivatedFetch();
}

// Completes the tasks but leaves the entries and their threads in pending_ for Shutdown to join.
void RemoteConfig::AbandonUnanswered() {
    for (auto& p : pending_) {
        if (!p->fetcher || p->answered || p->task.IsCompleted()) continue;
        p->fetcher->Cancel();
        std::string where = url_ ? " (" + url_->Redacted() + ")" : "";
        log_.Log(LogLevel::Warning, "Remote config: remote configuration fetch abandoned at quit" + where);
        p->task.Complete(false, "abandoned at quit");
    }
}

// No frame is left to activate a fetch that answered during the grace: it waits in the
// file for the next run, which activates it if its own fetch brings nothing.
void RemoteConfig::KeepUnactivatedFetch() {
    if (!fetched_ || fetched_->activated) return;
    store_.Save({{active_, activeFetchedAtMs_}, RemoteConfigStore::Snapshot{fetched_->values, fetched_->fetchedAtMs}}, log_);
}

// Cancels every fetch before joining the first thread, so the workers wind down together instead
// of one after another. Clearing the list makes a second call, such as the destructor's, do
// nothing.
void RemoteConfig::Shutdown() {
    for (auto& p : pending_)
        if (p->fetcher) p->fetcher->Cancel();
    for (auto& p : pending_)
        if (p->worker.joinable()) p->worker.join();
    pending_.clear();
}

double RemoteConfig::EffectiveTimeout() const {
    return settings_.fetchTimeoutSeconds > 0 ? settings_.fetchTimeoutSeconds : kDefaultFetchTimeout;
}

bool RemoteConfig::CacheFresh(double cacheAgeSeconds) const {
    if (cacheAgeSeconds <= 0 || !fetched_) return false;
    // A clock set back, or a time from a damaged file, leaves the cache of unknown age;
    // checked before subtracting, since a far-off saved time would overflow the difference.
    const std::int64_t now = clock_();
    // A saved time equal to now passes and gives age 0.
    if (fetched_->fetchedAtMs < 0 || fetched_->fetchedAtMs > now) return false;
    double age = static_cast<double>(now - fetched_->fetchedAtMs) / 1000.0;
    // With a cache age of 60, a fetch made at 10000 ms is fresh at 69999 (59.999 s) and stale at
    // 70000 (60 s).
    return age < cacheAgeSeconds;
}

// Entries are held by pointer, so the returned reference stays valid when the vector grows.
RemoteConfig::Pending& RemoteConfig::AddPending() {
    auto pending = std::make_unique<Pending>();
    pending->id = ++lastId_;
    pending->task = RemoteConfigTask::Create();
    pending_.push_back(std::move(pending));
    return *pending_.back();
}

void RemoteConfig::Answer(std::uint64_t id, RemoteConfigFetchResult result) {
    {
        std::lock_guard lock(inbox_->mutex);
        inbox_->results.emplace_back(id, std::move(result));
    }
    inbox_->arrived.notify_all();
}

void RemoteConfig::StartWorker(Pending& pending) {
    pending.timeout = EffectiveTimeout();
    pending.deadline = SteadyClock::now() +
                       std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(pending.timeout));
    pending.fetcher = std::make_shared<RemoteConfigFetcher>(*url_, pending.timeout);
    // The worker holds only the fetcher and the inbox, never the service.
    try {
        pending.worker = std::thread([fetcher = pending.fetcher, inbox = inbox_, id = pending.id] {
            RemoteConfigFetchResult result = fetcher->Run();
            {
                std::lock_guard lock(inbox->mutex);
                inbox->results.emplace_back(id, std::move(result));
            }
            inbox->arrived.notify_all();
        });
    } catch (const std::system_error& e) {
        // Without a fetcher the entry counts as having no worker, so expiry and drain skip it and
        // the posted failure completes its task.
        pending.fetcher.reset();
        Answer(pending.id, {false, {}, std::string("no worker thread: ") + e.what()});
    }
}

void RemoteConfig::DeliverResults() {
    std::vector<std::pair<std::uint64_t, RemoteConfigFetchResult>> results;
    {
        std::lock_guard lock(inbox_->mutex);
        // Swapping keeps the lock short: workers can post while the results are being logged and
        // completed.
        results.swap(inbox_->results);
    }
    for (auto& [id, result] : results) {
        auto it = std::find_if(pending_.begin(), pending_.end(), [id = id](auto& p) { return p->id == id; });
        if (it == pending_.end()) continue;
        (*it)->answered = true;
        Complete(**it, std::move(result));
    }
}

// The entry is completed but not marked answered, so it stays until the cancelled worker posts;
// reaping it now would mean waiting for that thread on the main thread.
void RemoteConfig::ExpireOverdue() {
    const auto now = SteadyClock::now();
    for (auto& p : pending_) {
        if (!p->fetcher || p->task.IsCompleted() || now < p->deadline) continue;
        p->fetcher->Cancel();
        Complete(*p, {false, {}, fmt::format("timed out after {:g} s", p->timeout)});
    }
}

void RemoteConfig::Complete(Pending& pending, RemoteConfigFetchResult result) {
    if (pending.task.IsCompleted()) return;  // already expired; the late answer is dropped
    // A failure leaves fetched_ alone, so an earlier success can still be activated or served from
    // the cache.
    if (!result.ok) {
        std::string where = url_ ? " (" + url_->Redacted() + ")" : "";
        log_.Log(LogLevel::Warning, "Remote config: fetch failed: " + result.error + where);
        pending.task.Complete(false, std::move(result.error));
        return;
    }
    // A cached answer must not replace fetched_: that would renew its age and let an already
    // activated set be activated again.
    if (!pending.fromCache) {
        log_.Log(LogLevel::Info, fmt::format("Remote config: fetched {} parameter(s)", result.values.size()));
        fetched_ = Fetched{std::move(result.values), clock_(), false};
        ++fetches_;
    }
    pending.task.Complete(true, {});
}

// Joins before erasing, because destroying a joinable std::thread ends the program.
void RemoteConfig::ReapAnswered() {
    for (auto& p : pending_)
        if (p->answered && p->worker.joinable()) p->worker.join();  // it has posted its last word
    std::erase_if(pending_, [](auto& p) { return p->answered && p->task.IsCompleted(); });
}

}  // namespace fh
