/*
 * Writes a recorded run as lines of text and gives the file its final name only once it is
 * complete. The line builders turn structs into text and touch no file; Write appends such text to
 * a ".part" file that Open created. Close pushes the data to disk and renames the part file to the
 * target. The order is Open, any number of Write calls, then Close, which is also where a failed
 * write is reported. Without Close the destructor deletes the part file.
 */
#include "platform/replay/RecordingWriter.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/replay/RecordingText.h"

namespace fh {

namespace {

using Kind = InputEvent::Kind;
using T = RecordingText;

std::string Pos(Vector2 p) { return T::Float(p.x) + " " + T::Float(p.y); }

const char* LevelWord(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        // A level outside the enumerators ends up as "info" too.
        case LogLevel::Info: break;
    }
    return "info";
}

// One line per entry and nothing for an empty set. `which` tells the two sets apart, as in:
// remote-value active "speed" "2".
std::string Values(std::string_view which, const RemoteConfigValues& values) {
    std::string out;
    for (const auto& [name, value] : values)
        out += fmt::format("remote-value {} {} {}\n", which, T::Quote(name), T::Quote(value));
    return out;
}

}  // namespace

std::string RecordingWriter::HeaderLine(const RecordingHeader& header) {
    std::string line = fmt::format("{} {} {} seed {}", kFormatName, kFormatVersion, T::Quote(header.projectVersion),
                                   header.seed);
    // Options are name and value pairs up to the end of the line. Word quotes an empty value, so
    // it still counts as a word and the pairs stay aligned.
    for (const auto& [name, value] : header.options) line += " " + T::Word(name) + " " + T::Word(value);
    return line + "\n";
}

std::string RecordingWriter::StartLines(const RecordingStart& start) {
    std::string out = fmt::format("clock {}\n", start.clockMs);
    // The screen goes through ItemLine, so the starting one and a change during the run share one
    // form.
    out += ItemLine(start.screen);
    for (const auto& [key, value] : start.store) {
        // The type word keeps an int, a float and a string apart, as in: store int "lives" 3.
        if (const int* i = std::get_if<int>(&value))
            out += fmt::format("store int {} {}\n", T::Quote(key), *i);
        else if (const float* f = std::get_if<float>(&value))
            out += fmt::format("store float {} {}\n", T::Quote(key), T::Float(*f));
        else
            out += fmt::format("store string {} {}\n", T::Quote(key), T::Quote(std::get<std::string>(value)));
    }
    if (const auto& rc = start.remoteConfig) {
        out += fmt::format("remote active {}\n", rc->active.fetchedAtMs);
        // This line is written even when the fetched set has no values, which keeps "fetched but
        // empty" distinct from "nothing fetched".
        if (rc->fetched) out += fmt::format("remote fetched {}\n", rc->fetched->fetchedAtMs);
        out += Values("active", rc->active.values);
        if (rc->fetched) out += Values("fetched", rc->fetched->values);
    }
    if (start.adsConfig) out += "ads-config " + T::Quote(*start.adsConfig) + "\n";
    if (const auto& v = start.adsViewer) {
        const char* mode = v->mode == ViewerPolicy::Mode::Manual       ? "manual"
                           : v->mode == ViewerPolicy::Mode::CloseAfter ? "close-after"
                                                                       : "watch-to-end";
        // The seconds are written in every mode, so the line has a fixed number of words.
        out += fmt::format("ads-viewer {} {}\n", mode, T::Double(v->closeAfterSeconds));
    }
    for (const InputEvent& e : start.inputSetup) out += "setup " + EventWords(e) + "\n";
    return out;
}

// Gives the words without a newline, so that StartLines can put "setup" before them and ItemLine
// can use them as they are. Key names go in unquoted, so KeyName must yield a single bare word for
// Split to read it back. A kind outside the enumerators gives an empty string.
std::string RecordingWriter::EventWords(const InputEvent& e) {
    switch (e.kind) {
        case Kind::KeyDown: return "key-down " + std::string(KeyName(e.key));
        case Kind::KeyUp: return "key-up " + std::string(KeyName(e.key));
        case Kind::Axis: return "axis " + T::Quote(e.name) + " " + T::Float(e.value);
        case Kind::ButtonDown: return "button-down " + T::Quote(e.name);
        case Kind::ButtonUp: return "button-up " + T::Quote(e.name);
        case Kind::PointerMove: return "pointer-move " + Pos(e.position);
        case Kind::PointerDown: return fmt::format("pointer-down {} {}", e.id, Pos(e.position));
        case Kind::PointerUp: return fmt::format("pointer-up {} {}", e.id, Pos(e.position));
        case Kind::TouchBegin: return fmt::format("touch-begin {} {}", e.id, Pos(e.position));
        case Kind::TouchMove: return fmt::format("touch-move {} {}", e.id, Pos(e.position));
        case Kind::TouchEnd: return fmt::format("touch-end {} {}", e.id, Pos(e.position));
        case Kind::TouchCancel: return fmt::format("touch-cancel {}", e.id);
        // Here `id` serves as an on/off flag, and any value but 0 is written as 1.
        case Kind::SimulateMouse: return fmt::format("simulate-mouse {}", e.id != 0 ? 1 : 0);
        case Kind::KeyAxis:
            return fmt::format("key-axis {} {} {} {} {}", T::Quote(e.name), KeyName(e.keys[0]), KeyName(e.keys[1]),
                               KeyName(e.keys[2]), KeyName(e.keys[3]));
        case Kind::PointerAxis:
            // Here `id` picks the axis: 0 is X, anything else Y.
            return fmt::format("pointer-axis {} {} {}", T::Quote(e.name), e.id == 0 ? "X" : "Y", T::Float(e.value));
        case Kind::UiPress: return "press " + T::Quote(e.name);
    }
    return {};
}

// The alternatives are tried in turn and the last is taken with std::get, which throws if none
// matched. A new kind of FrameItem needs its own branch before that.
std::string RecordingWriter::ItemLine(const FrameItem& item) {
    if (const auto* e = std::get_if<InputEvent>(&item)) return EventWords(*e) + "\n";
    if (const auto* n = std::get_if<RecordedNote>(&item))
        return fmt::format("note {} {} {}\n", LevelWord(n->level), T::Quote(n->category), T::Quote(n->text));
    if (const auto* a = std::get_if<RecordedAppState>(&item))
        return fmt::format("app-state {}\n", a->state == AppState::Foreground ? "foreground" : "background");
    const auto& s = std::get<RecordedScreen>(item);
    return fmt::format("screen {} {} {}\n", s.width, s.height, T::Float(s.uiScale));
}

// The rotation is written x, y, z, w. Together with the leading "check" the line always has ten
// words.
std::string RecordingWriter::CheckWords(const FrameCheck& c) {
    return fmt::format("check {} {} {} {} {} {} {} {} {}", T::Quote(c.subject), T::Float(c.position.x),
                       T::Float(c.position.y), T::Float(c.position.z), T::Float(c.rotation.x), T::Float(c.rotation.y),
                       T::Float(c.rotation.z), T::Float(c.rotation.w), T::Hash(c.world));
}

// The "frame" line opens a frame and the "check" line closes it, with the items fed before it and
// an optional load state in between. A dt of 0.0625 gives: frame 0x1p-4.
std::string RecordingWriter::FrameLines(const RecordedFrame& frame) {
    std::string out = "frame " + T::Double(frame.dt) + "\n";
    for (const FrameItem& item : frame.before) out += ItemLine(item);
    if (frame.load) out += fmt::format("load {} {}\n", frame.load->finished ? 1 : 0, T::Float(frame.load->progress));
    out += CheckWords(frame.check) + "\n";
    return out;
}

// The count lets a reader compare it with the number of frames it has read.
std::string RecordingWriter::EndLine(long long frames) { return fmt::format("end {}\n", frames); }

RecordingWriter::~RecordingWriter() {
    // Close leaves file_ null whether it succeeds or fails, so nothing is left to do after it.
    if (!file_) return;
    std::fclose(file_);
    std::error_code ec;
    std::filesystem::remove(part_, ec);  // never closed: the run did not end, the recording is no use
}

bool RecordingWriter::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // Checked now because the rename would otherwise fail only after the whole run. A path that
    // doesn't exist yet isn't a folder and passes.
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + " is a folder";
        return false;
    }
    target_ = file;
    part_ = file;
    // Appended to the full name, so run.txt becomes run.txt.part in the same folder and the later
    // rename stays on one file system. An existing target keeps its contents until then.
    part_ += ".part";
    file_ = std::fopen(part_.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + part_.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void RecordingWriter::Write(std::string_view lines) {
    // After the first failure later text is dropped, so nothing is appended behind a gap. The
    // caller hears of it from Close.
    if (!file_ || failed_) return;
    if (std::fwrite(lines.data(), 1, lines.size(), file_) == lines.size()) return;
    failed_ = true;
    // Saved at once, since later library calls may overwrite errno.
    failure_ = std::strerror(errno);
}

bool RecordingWriter::Close(std::string& error) {
    if (!file_) {
        error = "the recording was never opened";
        return false;
    }
    // fflush hands the stdio buffer to the system and fsync then forces it to disk. Both come
    // before the rename, so the final name isn't given to data still waiting to be written.
    bool ok = !failed_ && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    // Keeps the reason of an earlier failed Write, if there was one.
    if (!ok && failure_.empty()) failure_ = std::strerror(errno);
    // fclose comes first in the expression so that the file is closed even when an earlier step
    // failed.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    std::error_code ec;
    if (ok) {
        // Replaces an existing target in one step.
        std::filesystem::rename(part_, target_, ec);
        if (!ec) return true;
        failure_ = ec.message();
    }
    // Reached after a failed write or a failed rename. The reason is already in failure_, so
    // reusing `ec` loses nothing.
    std::filesystem::remove(part_, ec);
    error = "cannot write " + target_.string() + ": " + (failure_.empty() ? "write failed" : failure_);
    return false;
}

}  // namespace fh
