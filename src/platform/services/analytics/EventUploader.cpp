/*
 * Runs one thread that moves lines from the journal to an HTTP collector. A pass of Loop reads a
 * batch at the delivery mark, posts it and moves the mark after a 2xx answer; on failure the mark
 * stays, and after a wait the next pass reads from the same place. The mutex guards the wake, stop
 * and drain flags, and one condition variable serves both the sleeping thread and a waiting Drain.
 * Stop is final, since its flag is not cleared again.
 */
#include "platform/services/analytics/EventUploader.h"

#include <httplib.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Log.h"

namespace fh {

namespace {

std::chrono::microseconds Micros(double seconds) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
}

// NaN, infinity, zero and negative values take the fallback; a zero wait would turn the retries
// into a busy loop.
double Positive(double value, double fallback) { return std::isfinite(value) && value > 0 ? value : fallback; }

// The lines go in as they are, which relies on the journal handing out only valid JSON objects.
std::string ArrayOf(const std::vector<std::string>& lines) {
    std::string body = "[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) body += ',';
        body += lines[i];
    }
    body += ']';
    return body;
}

}  // namespace

EventUploader::EventUploader(EventJournal& journal, Url url, UploadPolicy policy, Logger& log)
    : journal_(journal), url_(std::move(url)), policy_(policy), log_(log) {
    policy_.retryInitialSeconds = Positive(policy_.retryInitialSeconds, 1.0);
    // The maximum is kept from falling below the first wait: 5 s initial with a maximum of 2 s
    // gives 5 s for both.
    policy_.retryMaxSeconds = std::max(policy_.retryInitialSeconds, Positive(policy_.retryMaxSeconds, 60.0));
    policy_.timeoutSeconds = Positive(policy_.timeoutSeconds, 10.0);
    // A batch size of 0 would read nothing and leave the queue standing, so it becomes 1.
    policy_.batchMaxEvents = std::clamp<std::size_t>(policy_.batchMaxEvents, 1, 10000);
    client_ = std::make_unique<httplib::Client>(url_.Origin());
    client_->set_connection_timeout(Micros(policy_.timeoutSeconds));
    client_->set_read_timeout(Micros(policy_.timeoutSeconds));
    client_->set_write_timeout(Micros(policy_.timeoutSeconds));
    // A redirect thus stays an answer outside 2xx, which Deliver reports as a failure.
    client_->set_follow_location(false);
}

EventUploader::~EventUploader() { Stop(); }

void EventUploader::Start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { Loop(); });
}

void EventUploader::Wake() {
    {
        std::lock_guard lock(mutex_);
        // The flag outlasts the notification, so a wake that comes while the thread is reading or
        // posting is not lost; several in a row count as one.
        woken_ = true;
    }
    wake_.notify_all();
}

void EventUploader::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Cuts off a running POST, which could otherwise hold up the join until it times out.
    client_->stop();
    if (thread_.joinable()) thread_.join();
}

void EventUploader::Loop() {
    double backoff = policy_.retryInitialSeconds;
    // Checked before every request, not only while waiting: with a backlog the loop goes
    // from one successful batch to the next, and quit must not wait for all of them.
    while (!Stopping()) {
        EventJournal::Batch batch = journal_.ReadUndelivered(policy_.batchMaxEvents);
        if (batch.skipped > 0)
            log_.Log(LogLevel::Warning, fmt::format("Analytics: {} damaged line(s) in {} passed over", batch.skipped,
                                                    journal_.file().filename().string()));
        if (batch.events.empty()) {
            if (batch.skipped > 0) {
                // With only damaged lines there is nothing to post, so the mark moves here;
                // otherwise the same lines would be read and reported again.
                journal_.MarkDelivered(batch.end);
                continue;
            }
            if (!WaitForWake()) return;
            continue;
        }
        if (!BeginRequest()) return;
        std::string error;
        bool delivered = Deliver(batch, &error);
        // Comes before EndRequest, so that once Drain sees the request finished, its delivery is
        // already recorded.
        if (delivered) journal_.MarkDelivered(batch.end);
        EndRequest();
        if (delivered) {
            NoteSuccess(batch);
            backoff = policy_.retryInitialSeconds;
            continue;
        }
        NoteFailure(error, backoff);
        if (!WaitFor(backoff)) return;
        // With the default policy the waits are 1, 2, 4, 8, 16, 32 and then 60 s.
        backoff = std::min(backoff * 2, policy_.retryMaxSeconds);
    }
}

bool EventUploader::Stopping() {
    std::lock_guard lock(mutex_);
    return stopping_ || draining_;
}

bool EventUploader::BeginRequest() {
    std::lock_guard lock(mutex_);
    // Check and mark share one lock: Drain either sees this request and waits for it, or has set
    // its flag first and the request does not start.
    if (stopping_ || draining_) return false;
    inFlight_ = true;
    return true;
}

void EventUploader::EndRequest() {
    {
        std::lock_guard lock(mutex_);
        inFlight_ = false;
    }
    wake_.notify_all();
}

void EventUploader::Drain(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    draining_ = true;
    wake_.notify_all();
    // At the deadline this returns with the request still out, and aborting it is left to Stop.
    wake_.wait_until(lock, deadline, [this] { return !inFlight_.load(); });
}

bool EventUploader::Deliver(const EventJournal::Batch& batch, std::string* error) {
    httplib::Result result = client_->Post(url_.target(), ArrayOf(batch.events), "application/json");
    if (!result) {
        *error = "no connection (" + httplib::to_string(result.error()) + ")";
        return false;
    }
    // Other statuses, 4xx included, leave the batch on disk to be sent again.
    if (result->status < 200 || result->status > 299) {
        *error = fmt::format("collector answered HTTP {}", result->status);
        return false;
    }
    return true;
}

bool EventUploader::WaitForWake() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return woken_ || stopping_ || draining_; });
    woken_ = false;
    return !stopping_ && !draining_;
}

bool EventUploader::WaitFor(double seconds) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, Micros(seconds), [this] { return stopping_ || draining_; });
    return !stopping_ && !draining_;
}

void EventUploader::NoteFailure(const std::string& error, double retryIn) {
    failures_.fetch_add(1);
    if (failing_) return;  // one line per outage, not one per retry
    failing_ = true;
    log_.Log(LogLevel::Warning, fmt::format("Analytics: upload to {} failed: {}; events stay on disk, retrying from {:g} s",
                                            url_.Redacted(), error, retryIn));
}

void EventUploader::NoteSuccess(const EventJournal::Batch& batch) {
    // Damaged lines that were passed over are not in this count.
    delivered_.fetch_add(batch.events.size());
    if (!failing_) return;
    failing_ = false;
    log_.Log(LogLevel::Info, fmt::format("Analytics: upload to {} works again", url_.Redacted()));
}

}  // namespace fh
