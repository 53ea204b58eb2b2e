#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/replay/Recording.h"

namespace fh {

// Reads a recorded run (see RecordingWriter for the format) a frame at a time, so a
// long run never sits in memory whole. The file is outside input: every line is
// checked (its words, their count, names and lengths, numbers exact and in range)
// before anything of it is used, and a damaged one is refused with its line number.
class RecordingReader {
public:
    static constexpr std::size_t kMaxLine = 8u << 20;
    static constexpr std::size_t kMaxName = 4096;       // axes, buttons, paths, keys, categories
    static constexpr std::size_t kMaxText = 1u << 20;   // notes, stored strings, the ads config
    static constexpr std::size_t kMaxItems = 100000;    // things fed before one frame
    static constexpr std::size_t kMaxStoreKeys = 100000;
    static constexpr std::size_t kMaxOptions = 64;
    static constexpr double kMaxFrameTime = 3600.0;     // seconds of one frame

    RecordingReader() = default;
    ~RecordingReader();
    RecordingReader(const RecordingReader&) = delete;
    RecordingReader& operator=(const RecordingReader&) = delete;

    // Reads the first line. False ("line 1: ...") for a file that is not a recording of
    // this format. A recording of another version of the game is read: the caller
    // decides about header().projectVersion before reading on.
    bool Open(const std::filesystem::path& file, std::string& error);
    const RecordingHeader& header() const { return header_; }
    // Reads what the run started from, up to its first frame.
    bool ReadStart(std::string& error);
    const RecordingStart& start() const { return start_; }
    // The next frame. At the end line: false with `error` empty and ended() true;
    // false with `error` set for a damaged or cut-short file.
    bool Next(RecordedFrame& frame, std::string& error);
    bool ended() const { return ended_; }
    // What came after the last frame, before the end line (read with the end).
    const std::vector<FrameItem>& tail() const { return tail_; }
    long long framesRead() const { return frames_; }

    // An input event from `words`, starting at `first`; false and why.
    static bool ParseEvent(const std::vector<std::string>& words, std::size_t first, InputEvent& out,
                           std::string& why);

private:
    // The next line's words; false at the end of the file (error empty) or on a bad line.
    bool NextWords(std::string& error);
    bool Fail(std::string& error, std::string_view why) const;
    bool ReadStartLine(std::string& error);
    bool ReadFrameLine(RecordedFrame& frame, bool& done, std::string& error);
    bool ReadEnd(std::string& error);
    bool ReadItem(std::vector<FrameItem>& items, std::string& error);

    std::FILE* file_ = nullptr;
    long long line_ = 0;
    std::vector<std::string> words_;
    bool haveWords_ = false;  // words_ hold a line read but not used yet
    RecordingHeader header_;
    RecordingStart start_;
    bool clockSeen_ = false;
    bool fetchedSeen_ = false;
    long long frames_ = 0;
    bool ended_ = false;
    std::vector<FrameItem> tail_;
};

}  // namespace fh
