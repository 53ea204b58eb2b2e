#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace fh {

class Logger;

// events.jsonl in the data folder, one event object per line, and beside it the byte
// offset up to which the collector has acknowledged them (events.sent). The file is the
// queue: whatever lies past the offset is undelivered, in this run or the next.
// Append runs on the writer thread, the reads and marks on the uploader thread.
class EventJournal {
public:
    static constexpr const char* kFileName = "events.jsonl";
    static constexpr const char* kSentFileName = "events.sent";
    static constexpr std::size_t kMaxReadBytes = 256 * 1024;

    struct Batch {
        std::vector<std::string> events;  // complete lines, each a JSON object
        std::uint64_t end = 0;            // offset just past the last line consumed
        std::size_t skipped = 0;          // damaged lines passed over
    };

    // An empty folder means there is nowhere to write: Open fails.
    EventJournal(std::filesystem::path folder, Logger& log);
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // Opens for appending, creating the folder; true when already open.
    bool Open(std::string* error);
    // Appends each line plus a newline and flushes.
    bool Append(const std::vector<std::string>& lines, std::string* error);

    // Up to maxEvents undelivered lines.
    Batch ReadUndelivered(std::size_t maxEvents);
    void MarkDelivered(std::uint64_t end);
    std::uint64_t deliveredOffset() const;

    const std::filesystem::path& file() const { return file_; }

private:
    bool OpenLocked(std::string* error);
    void RepairTail();
    std::uint64_t LoadDelivered() const;
    void SaveDelivered(std::uint64_t offset) const;

    Logger& log_;
    std::filesystem::path file_;
    std::filesystem::path sentFile_;
    mutable std::mutex mutex_;
    std::FILE* out_ = nullptr;
    bool needsNewline_ = false;  // a failed write may have left half a line
    std::uint64_t delivered_ = 0;
};

}  // namespace fh
