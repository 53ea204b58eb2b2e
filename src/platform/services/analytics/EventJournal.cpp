/*
 * Keeps an append-only queue of event lines on disk, together with a saved mark of how far they
 * have been delivered. Append adds to the end; ReadUndelivered hands out whole lines from the mark
 * onward without moving it forward, and MarkDelivered moves it, rewriting the file once the
 * delivered part has grown large. The descriptor, the mark and the newline flag are guarded by one
 * mutex, and outside the destructor the methods ending in Locked expect it to be held.
 * ReadUndelivered reads the file itself without the lock, which works because a line counts only
 * once its newline is there.
 */
#include "platform/services/analytics/EventJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/files/BoundedJson.h"
#include "platform/services/files/DataFolder.h"

namespace fh {

namespace {

// Our lines are flat objects; anything nested is not one of them.
constexpr std::size_t kMaxLineDepth = 2;

// The uploader joins these lines unparsed into one JSON array, so a single broken line let through
// here would spoil the whole request.
bool IsEventLine(std::string_view line) {
    auto doc = BoundedJson::Parse(line, nullptr, kMaxLineDepth);
    return doc && doc->is_object() && doc->contains("event") && (*doc)["event"].is_string();
}

// Gives fewer bytes than asked when the file ends early and none when it cannot be opened; a
// caller that needs the full length must compare sizes, as RotateLocked does.
std::string ReadChunk(const std::filesystem::path& file, std::uint64_t offset, std::size_t length) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    in.seekg(static_cast<std::streamoff>(offset));
    std::string chunk(length, '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(length));
    chunk.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return chunk;
}

// The identity of the file now under the name; 0 when there is none.
std::uint64_t InodeOf(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

// The whole text must be a number that fits 64 bits: "12" passes, while "12x", an empty text and
// an overflow are refused.
bool ParseNumber(std::string_view text, std::uint64_t& out) {
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), out);
    return err == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

EventJournal::EventJournal(std::filesystem::path folder, Logger& log) : log_(log) {
    if (folder.empty()) return;
    file_ = folder / kFileName;
    sentFile_ = folder / kSentFileName;
    // Needs both paths set, since the saved mark is checked against the inode of the events file.
    delivered_ = LoadDelivered();
}

// Takes no lock, so no other thread may still be using the journal by now.
EventJournal::~EventJournal() { CloseLocked(); }

bool EventJournal::Open(std::string* error) {
    std::lock_guard lock(mutex_);
    return OpenLocked(error);
}

bool EventJournal::OpenLocked(std::string* error) {
    if (fd_ >= 0) return true;
    if (file_.empty()) {
        if (error) *error = "no data folder";
        return false;
    }
    DataFolder::Create(file_.parent_path());
    RepairTail();
    fd_ = DataFolder::OpenPrivate(file_, O_WRONLY | O_APPEND);
    if (fd_ < 0 && error) *error = fmt::format("cannot open {}: {}", file_.string(), std::strerror(errno));
    return fd_ >= 0;
}

void EventJournal::CloseLocked() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// A crash in the middle of a line leaves it without its newline; the next line must not
// be glued to it.
void EventJournal::RepairTail() {
    std::error_code ec;
    auto size = std::filesystem::file_size(file_, ec);
    if (ec || size == 0) return;
    std::string last = ReadChunk(file_, size - 1, 1);
    // Nothing is written here; the flag makes the next Append put the missing newline first.
    needsNewline_ = last != "\n";
}

bool EventJournal::Append(std::string_view line, std::string* error) {
    std::lock_guard lock(mutex_);
    if (!OpenLocked(error)) return false;
    std::string text;
    text.reserve(line.size() + 2);
    if (needsNewline_) text += '\n';
    text += line;
    text += '\n';
    ssize_t written;
    do {
        written = ::write(fd_, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(text.size())) {
        needsNewline_ = false;
        return true;
    }
    if (error)
        *error = fmt::format("cannot write {}: {}", file_.string(), written < 0 ? std::strerror(errno) : "short write");
    // Set even when nothing was written: at worst this adds a blank line, which ReadUndelivered
    // ignores, while a torn piece is kept apart from the next line.
    needsNewline_ = true;
    return false;
}

EventJournal::Batch EventJournal::ReadUndelivered(std::size_t maxEvents) {
    Batch batch;
    std::uint64_t offset = deliveredOffset();
    std::error_code ec;
    auto size = file_.empty() ? 0 : std::filesystem::file_size(file_, ec);
    if (ec) return batch;
    if (offset > size) {
        // The file was replaced behind our back: sending it again beats losing it.
        log_.Log(LogLevel::Warning, "Analytics: events.jsonl is shorter than its delivery mark; sending it from the start");
        offset = 0;
        MarkDelivered(0);
    }
    batch.end = offset;
    std::string chunk = ReadChunk(file_, offset, static_cast<std::size_t>(std::min<std::uint64_t>(size - offset, kMaxReadBytes)));
    std::size_t pos = 0;
    while (batch.events.size() < maxEvents) {
        std::size_t newline = chunk.find('\n', pos);
        // A tail without its newline may be cut by the read limit or by an unfinished write; it
        // stays for a later read.
        if (newline == std::string::npos) break;
        std::string_view line(chunk.data() + pos, newline - pos);
        pos = newline + 1;
        if (line.empty()) continue;
        if (IsEventLine(line)) batch.events.emplace_back(line);
        else ++batch.skipped;
    }
    if (pos == 0 && chunk.size() == kMaxReadBytes) {
        // One line longer than a whole read: not one of ours, pass over it.
        pos = chunk.size();
        ++batch.skipped;
    }
    // From offset 100, a line of 40 bytes with its newline and an unfinished one of 20 give 140,
    // so the second is not consumed.
    batch.end = offset + pos;
    return batch;
}

void EventJournal::MarkDelivered(std::uint64_t end) {
    std::lock_guard lock(mutex_);
    delivered_ = end;
    // Saved before any rotation, so one that gives up early still leaves a correct mark, and the
    // next call tries again.
    SaveDeliveredLocked();
    if (delivered_ >= kRotateBytes) RotateLocked();
}

// Under the lock, so no line is appended to the file being replaced.
void EventJournal::RotateLocked() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    if (ec || size < delivered_) return;
    // With 1,100,000 bytes in the file and the mark at 1,050,000, past the limit of 1,048,576, the
    // last 50,000 bytes become the new file.
    const std::string tail = ReadChunk(file_, delivered_, static_cast<std::size_t>(size - delivered_));
    // A short read would drop undelivered lines, so the old file is kept.
    if (tail.size() != size - delivered_) return;
    std::string error;
    if (!DataFolder::WriteAtomically(file_, tail, true, &error)) {
        log_.Log(LogLevel::Warning, "Analytics: events.jsonl not started anew: " + error);
        return;
    }
    const bool wasOpen = fd_ >= 0;
    // The descriptor still points at the replaced file; lines appended through it would be lost.
    CloseLocked();
    delivered_ = 0;
    // Must follow the rename, so that the zero offset is stored with the new file's inode.
    SaveDeliveredLocked();
    if (wasOpen) OpenLocked(nullptr);
}

std::uint64_t EventJournal::deliveredOffset() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

// "<offset> <inode>"; a bare offset (older files) counts in whatever file is there.
std::uint64_t EventJournal::LoadDelivered() const {
    std::ifstream in(sentFile_, std::ios::binary);
    if (!in) return 0;
    char buffer[64] = {};
    in.read(buffer, sizeof buffer - 1);
    std::string_view text(buffer, static_cast<std::size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::string_view offsetText = text.substr(0, text.find(' '));
    std::uint64_t offset = 0, inode = 0;
    bool ok = ParseNumber(offsetText, offset);
    // "5321 88" gives offset 5321 and inode 88; "5321" alone leaves the inode 0, which turns off
    // the identity check below.
    if (ok && offsetText.size() < text.size()) ok = ParseNumber(text.substr(offsetText.size() + 1), inode);
    if (!ok) {
        log_.Log(LogLevel::Warning, "Analytics: events.sent is damaged; sending events.jsonl from the start");
        return 0;
    }
    if (inode != 0 && inode != InodeOf(file_)) return 0;  // a file started anew: all of it is undelivered
    return offset;
}

void EventJournal::SaveDeliveredLocked() const {
    if (sentFile_.empty()) return;
    // Not synced: a mark lost in a crash costs a second sending, which the collector can recognise
    // by session and seq.
    DataFolder::WriteAtomically(sentFile_, fmt::format("{} {}\n", delivered_, InodeOf(file_)), false);
}

}  // namespace fh
