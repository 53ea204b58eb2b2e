#include "platform/services/analytics/EventJournal.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace fh {

namespace {

bool IsEventLine(std::string_view line) {
    auto doc = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    return !doc.is_discarded() && doc.is_object() && doc.contains("event") && doc["event"].is_string();
}

std::string ReadChunk(const std::filesystem::path& file, std::uint64_t offset, std::size_t length) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    in.seekg(static_cast<std::streamoff>(offset));
    std::string chunk(length, '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(length));
    chunk.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return chunk;
}

}  // namespace

EventJournal::EventJournal(std::filesystem::path folder, Logger& log) : log_(log) {
    if (folder.empty()) return;
    file_ = folder / kFileName;
    sentFile_ = folder / kSentFileName;
    delivered_ = LoadDelivered();
}

EventJournal::~EventJournal() {
    if (out_) std::fclose(out_);
}

bool EventJournal::Open(std::string* error) {
    std::lock_guard lock(mutex_);
    return OpenLocked(error);
}

bool EventJournal::OpenLocked(std::string* error) {
    if (out_) return true;
    if (file_.empty()) {
        if (error) *error = "no data folder";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    RepairTail();
    out_ = std::fopen(file_.c_str(), "ab");
    if (!out_ && error) *error = fmt::format("cannot open {}: {}", file_.string(), std::strerror(errno));
    return out_ != nullptr;
}

// A crash in the middle of a line leaves it without its newline; the next line must not
// be glued to it.
void EventJournal::RepairTail() {
    std::error_code ec;
    auto size = std::filesystem::file_size(file_, ec);
    if (ec || size == 0) return;
    std::string last = ReadChunk(file_, size - 1, 1);
    needsNewline_ = last != "\n";
}

bool EventJournal::Append(const std::vector<std::string>& lines, std::string* error) {
    std::lock_guard lock(mutex_);
    if (!OpenLocked(error)) return false;
    std::string text = needsNewline_ ? "\n" : "";
    for (auto& line : lines) {
        text += line;
        text += '\n';
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), out_) == text.size() && std::fflush(out_) == 0;
    if (ok) {
        needsNewline_ = false;
        return true;
    }
    if (error) *error = fmt::format("cannot write {}: {}", file_.string(), std::strerror(errno));
    needsNewline_ = true;
    std::clearerr(out_);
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
    batch.end = offset + pos;
    return batch;
}

void EventJournal::MarkDelivered(std::uint64_t end) {
    {
        std::lock_guard lock(mutex_);
        delivered_ = end;
    }
    SaveDelivered(end);
}

std::uint64_t EventJournal::deliveredOffset() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

std::uint64_t EventJournal::LoadDelivered() const {
    std::ifstream in(sentFile_, std::ios::binary);
    if (!in) return 0;
    char buffer[32] = {};
    in.read(buffer, sizeof buffer - 1);
    std::string_view text(buffer, static_cast<std::size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::uint64_t offset = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), offset);
    if (err != std::errc() || end != text.data() + text.size()) {
        log_.Log(LogLevel::Warning, "Analytics: events.sent is damaged; sending events.jsonl from the start");
        return 0;
    }
    return offset;
}

void EventJournal::SaveDelivered(std::uint64_t offset) const {
    if (sentFile_.empty()) return;
    auto temp = sentFile_;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << offset << '\n';
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(temp, sentFile_, ec);
}

}  // namespace fh
