#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

class Logger;

// events.jsonl in the data folder, one event object per line (the line format is
// described in Analytics.h), and beside it, in events.sent, the byte offset up to which
// the collector has acknowledged them and the identity (inode) of the file it counts
// in. The file is the queue: whatever lies past the offset is undelivered, in this run
// or the next.
//
// Each line is written with one write() call when it is logged, so a kill of the game
// loses no logged event. Once the delivered part reaches kRotateBytes the file is
// started anew with only the undelivered part: that part is written to a temporary file,
// synced, renamed over events.jsonl, and only then is the offset reset. A crash between
// the rename and the reset leaves events.sent naming the old file: the offset then
// counts for nothing and the new file is sent from its start, which is exactly its
// undelivered part.
// Append runs on the main thread, the reads and marks on the uploader thread.
class EventJournal {
public:
    static constexpr const char* kFileName = "events.jsonl";
    static constexpr const char* kSentFileName = "events.sent";
    static constexpr std::size_t kMaxReadBytes = 256 * 1024;
    static constexpr std::uint64_t kRotateBytes = std::uint64_t{1} << 20;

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
    // Appends the line plus a newline in one write.
    bool Append(std::string_view line, std::string* error);

    // Up to maxEvents undelivered lines.
    Batch ReadUndelivered(std::size_t maxEvents);
    // Records delivery up to `end`, and starts the file anew once enough is delivered.
    void MarkDelivered(std::uint64_t end);
    std::uint64_t deliveredOffset() const;

    const std::filesystem::path& file() const { return file_; }

private:
    bool OpenLocked(std::string* error);
    void CloseLocked();
    void RepairTail();
    void RotateLocked();
    std::uint64_t LoadDelivered() const;
    void SaveDeliveredLocked() const;

    Logger& log_;
    std::filesystem::path file_;
    std::filesystem::path sentFile_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    bool needsNewline_ = false;  // a failed write may have left half a line
    std::uint64_t delivered_ = 0;
};

}  // namespace fh
