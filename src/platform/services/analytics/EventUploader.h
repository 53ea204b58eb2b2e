#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/analytics/EventJournal.h"
#include "platform/services/net/Url.h"

namespace httplib {
class Client;
}

namespace fh {

class Logger;

struct UploadPolicy {
    double retryInitialSeconds = 1.0;  // first wait after a failed upload; doubles up to the maximum
    double retryMaxSeconds = 60.0;
    std::size_t batchMaxEvents = 100;
    double timeoutSeconds = 10.0;      // connect, send and receive, each
};

// Background delivery of the journal to a collector: POSTs the undelivered lines as one
// JSON array, moves the journal's delivery mark only on a 2xx answer, and otherwise waits
// with exponential backoff and tries the same batch again. Owns its thread.
// A POST in flight is real-world work; at quit Drain lets it finish (its delivery is
// recorded) and starts no other, then Stop aborts what is still out.
class EventUploader {
public:
    EventUploader(EventJournal& journal, Url url, UploadPolicy policy, Logger& log);
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    void Start();
    // New lines are on disk.
    void Wake();
    // Starts no new request; waits (real clock, until `deadline`) for the one in flight.
    void Drain(std::chrono::steady_clock::time_point deadline);
    // Aborts a request in flight and joins the thread.
    void Stop();

    bool requestInFlight() const { return inFlight_.load(); }

    std::uint64_t eventsDelivered() const { return delivered_.load(); }
    std::uint64_t failedAttempts() const { return failures_.load(); }

private:
    void Loop();
    bool Deliver(const EventJournal::Batch& batch, std::string* error);
    bool Stopping();
    bool BeginRequest();  // false once stopping or draining
    void EndRequest();
    bool WaitForWake();               // false once stopping
    bool WaitFor(double seconds);     // false once stopping; new lines do not cut it short
    void NoteFailure(const std::string& error, double retryIn);
    void NoteSuccess(const EventJournal::Batch& batch);

    EventJournal& journal_;
    Url url_;
    UploadPolicy policy_;
    Logger& log_;
    std::unique_ptr<httplib::Client> client_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = true;  // look once at start: earlier runs may have left lines
    bool stopping_ = false;
    bool draining_ = false;
    std::atomic<bool> inFlight_{false};
    bool failing_ = false;  // uploader thread only
    std::atomic<std::uint64_t> delivered_{0};
    std::atomic<std::uint64_t> failures_{0};
    std::thread thread_;
};

}  // namespace fh
