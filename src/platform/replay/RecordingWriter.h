#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/replay/Recording.h"

namespace fh {

// Writes a recorded run: a small text file of one item per line (words as in
// RecordingText: names quoted, every number exact).
//
//   farmhaul-recording 1 "0.1.0" seed 42 scene 0 level - frame-time 0x1.1111111111111p-6
//                                  format, its version, the game's version, the seed and
//                                  the run's settings as name value pairs
//   clock 1767225600000            the wall clock the run began at (ms since 1970)
//   screen 1280 720 0x1p+0         the screen's size in pixels and its UI scale
//   store int "coins" 250          the store as the run began, one key a line
//   store float "volume" 0x1p-1    (kinds int, float, string)
//   store string "name" "Anna"
//   remote active 1767225000000    remote configuration an earlier run left (activated,
//   remote fetched 1767225000000   and fetched but not activated), and its parameters:
//   remote-value active "ads" "on"
//   ads-config "{...}"             the ad stand-in's outcomes, when the run had some
//   ads-viewer watch-to-end 0x0p+0 who closes a shown ad: manual (the front-end),
//                                  watch-to-end, or close-after its seconds
//   setup key-axis "Vertical" S W DownArrow UpArrow
//                                  the input's axes as the run began (any input event)
//   frame 0x1.1111111111111p-6     a frame and its time step; then, in order, what
//                                  came before it:
//   key-down W | key-up W          keys (names as KeyName gives them)
//   axis "Vertical" 0x1p-1         a pad or on-screen axis
//   button-down "Horn" | button-up "Horn"
//   pointer-move X Y | pointer-down B X Y | pointer-up B X Y
//   touch-begin F X Y | touch-move F X Y | touch-end F X Y | touch-cancel F
//   simulate-mouse 0|1 | key-axis "name" K K K K | pointer-axis "name" X|Y S
//   press "Canvas/Panel/OkButton"  a button pressed by its path
//   note info|warning|error "category" "text"
//                                  a line the driver wrote (the replay writes it again)
//   screen 1280 720 0x1p+0         the screen's size and UI scale, when they changed
//   app-state background|foreground
//                                  the application lost or got back the focus
//   load 0|1 0x1p-1                what the frame's scene load saw of its tasks: done,
//                                  and their progress
//   check "TruckPlayer" X Y Z QX QY QZ QW 0123456789abcdef
//                                  after the frame: the active player's pose and a hash
//                                  of every body's; ends the frame
//   key-up W ...                   what was fed after the last frame (as before a frame)
//   end 3600                       the number of frames: a file without it is cut short
class RecordingWriter {
public:
    static constexpr std::string_view kFormatName = "farmhaul-recording";
    static constexpr int kFormatVersion = 1;

    static std::string HeaderLine(const RecordingHeader& header);
    static std::string StartLines(const RecordingStart& start);
    static std::string FrameLines(const RecordedFrame& frame);
    static std::string ItemLine(const FrameItem& item);
    static std::string EventWords(const InputEvent& event);
    static std::string CheckWords(const FrameCheck& check);
    static std::string EndLine(long long frames);

    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Writes go to `<file>.part`; Close renames it over `file`, so a run that dies
    // midway leaves no half recording under the name (nor spoils an older one there).
    bool Open(const std::filesystem::path& file, std::string& error);
    void Write(std::string_view lines);
    // Flushes, syncs and renames; false (and why) when any write failed.
    bool Close(std::string& error);
    bool open() const { return file_ != nullptr; }

private:
    std::filesystem::path target_;
    std::filesystem::path part_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::string failure_;
};

}  // namespace fh
