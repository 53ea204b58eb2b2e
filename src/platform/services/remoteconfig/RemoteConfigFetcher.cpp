/*
 * Fetches one configuration document over HTTP(S) or from a local file and turns it into name and
 * value strings. Run picks the route from the address, and both routes end in Finish, which hands
 * the body to ParseDocument. During an HTTP request the handlers stop the transfer by returning
 * false and leave the reason in a StreamState, which FetchHttp reads afterwards to choose the
 * error text. Cancel may come from another thread while Run blocks; the two share the atomic flag
 * and the client.
 */
#include "platform/services/remoteconfig/RemoteConfigFetcher.h"

#include <httplib.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/services/files/BoundedJson.h"

namespace fh {

namespace {

using Clock = std::chrono::steady_clock;

// Names are data from the server: quoted and escaped before they reach a log line.
std::string Quoted(std::string_view text) {
    // The replace handler matters: by default, dump throws on text that is not valid UTF-8.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string TimeoutText(double seconds) { return fmt::format("timed out after {:g} s", seconds); }

// What went wrong while the response streamed in, noted by the handlers that stop it.
struct StreamState {
    // Stays 0 until response headers arrive, which tells "no answer" from a refused status.
    int status = 0;
    bool oversize = false;
    bool timedOut = false;
    std::string body;
};

}  // namespace

RemoteConfigFetcher::RemoteConfigFetcher(Url url, double timeoutSeconds) : url_(std::move(url)), timeout_(timeoutSeconds) {
    // A file address leaves client_ null, which Cancel checks for.
    if (!url_.IsHttp()) return;
    client_ = std::make_unique<httplib::Client>(url_.Origin());
    // These limits apply to each connect, read or write, not to the whole request. A server
    // sending a few bytes at a time could stay within them indefinitely, so FetchHttp also keeps a
    // total deadline.
    auto limit = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(timeout_));
    client_->set_connection_timeout(limit);
    client_->set_read_timeout(limit);
    client_->set_write_timeout(limit);
    // A redirect could lead anywhere; the address given is the one asked.
    client_->set_follow_location(false);
    client_->set_keep_alive(false);
}

RemoteConfigFetcher::~RemoteConfigFetcher() = default;

RemoteConfigFetchResult RemoteConfigFetcher::Run() {
    if (cancelled_) return {false, {}, "cancelled"};
    return url_.IsHttp() ? FetchHttp() : FetchFile();
}

void RemoteConfigFetcher::Cancel() {
    // The flag is set before the client is stopped, so that when the aborted request returns,
    // FetchHttp reports "cancelled" and not a connection error. A file read is not interrupted.
    cancelled_ = true;
    if (client_) client_->stop();
}

RemoteConfigFetchResult RemoteConfigFetcher::FetchHttp() {
    if (!client_->is_valid()) return {false, {}, "the HTTP client could not be set up for this address"};
    StreamState stream;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_));
    // Runs before the body is read, so a wrong status or a declared length over the limit costs no
    // download. A response without a length is let through and counted in onData.
    auto onResponse = [&](const httplib::Response& response) {
        stream.status = response.status;
        if (response.status != 200) return false;
        if (!response.has_header("Content-Length")) return true;
        auto declared = response.get_header_value<std::uint64_t>("Content-Length");
        stream.oversize = declared > kMaxDocumentBytes;
        return !stream.oversize;
    };
    auto onData = [&](const char* data, std::size_t length) {
        if (cancelled_) return false;
        if (Clock::now() > deadline) {
            stream.timedOut = true;
            return false;
        }
        // Checked before appending, so the body never exceeds the limit. With 1048000 bytes held,
        // a chunk of 576 reaches exactly 1048576 and is kept; one of 577 is refused.
        if (stream.body.size() + length > kMaxDocumentBytes) {
            stream.oversize = true;
            return false;
        }
        stream.body.append(data, length);
        return true;
    };
    httplib::Headers headers{{"Accept", "application/json"}};
    const auto started = Clock::now();
    httplib::Result result = client_->Get(url_.target(), headers, onResponse, onData);
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

    // The order matters: a handler that returns false makes the request itself fail, so the
    // recorded reasons are tested before the general connection error.
    if (cancelled_) return {false, {}, "cancelled"};
    if (stream.oversize) return {false, {}, fmt::format("document larger than {} bytes refused", kMaxDocumentBytes)};
    if (stream.status != 0 && stream.status != 200) return {false, {}, fmt::format("server answered HTTP {}", stream.status)};
    // A socket time-out comes back as an ordinary failure, so elapsed time tells them apart: with
    // a limit of 10 s, a failure after 10 s is a time-out, one after 0.1 s is "no connection".
    if (stream.timedOut || (!result && elapsed >= timeout_)) return {false, {}, TimeoutText(timeout_)};
    if (!result) return {false, {}, "no connection (" + httplib::to_string(result.error()) + ")"};
    return Finish(stream.body);
}

RemoteConfigFetchResult RemoteConfigFetcher::FetchFile() const {
    namespace fs = std::filesystem;
    const fs::path path(url_.target());
    std::error_code ec;
    // Folders, pipes and devices are refused along with missing paths.
    if (!fs::is_regular_file(path, ec)) return {false, {}, "no such file"};
    auto size = fs::file_size(path, ec);
    if (ec) return {false, {}, "file size unreadable: " + ec.message()};
    if (size > kMaxDocumentBytes) return {false, {}, fmt::format("document larger than {} bytes refused", kMaxDocumentBytes)};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, {}, "file cannot be opened"};
    std::string body(static_cast<std::size_t>(size), '\0');
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    // Trims the buffer to what was actually read, in case the file shrank after its size was
    // taken; otherwise zero bytes would trail the text.
    body.resize(static_cast<std::size_t>(in.gcount()));
    return Finish(body);
}

RemoteConfigFetchResult RemoteConfigFetcher::Finish(const std::string& body) const {
    RemoteConfigFetchResult result;
    // On failure the reason is already in result.error and ok is still false.
    auto values = ParseDocument(body, &result.error);
    if (!values) return result;
    result.ok = true;
    result.values = std::move(*values);
    return result;
}

// All or nothing: {"a":"1","b":2} yields no values and the reason names "b". An empty object is a
// success with no parameters. The error pointer may be null.
std::optional<RemoteConfigValues> RemoteConfigFetcher::ParseDocument(std::string_view body, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<RemoteConfigValues> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    std::string why;
    auto doc = BoundedJson::Parse(body, &why);
    if (!doc) return fail("document is " + why);
    if (!doc->is_object()) return fail("document is not a JSON object");
    RemoteConfigValues values;
    for (auto& [name, value] : doc->items()) {
        if (!value.is_string()) return fail("parameter " + Quoted(name) + " is not a string");
        values.emplace(name, value.get<std::string>());
    }
    return values;
}

}  // namespace fh
