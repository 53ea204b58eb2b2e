/*
 * Reads a recording line by line and refuses it at the first line that breaks the format. Open()
 * takes the header line, ReadStart() the lines up to the first frame, and Next() one frame per
 * call, in that order, because they share the file position, the current words and the line
 * number. NextWords() loads a line into words_, and the parsing functions turn those words into
 * values or a reason for refusal. Next() returns false both at the end and on failure; an empty
 * error marks the clean end.
 */
#include "platform/replay/RecordingReader.h"

#include <fmt/format.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/replay/RecordingText.h"
#include "platform/replay/RecordingWriter.h"

namespace fh {

namespace {

using Kind = InputEvent::Kind;
using T = RecordingText;
using Words = std::vector<std::string>;

struct EventName {
    std::string_view word;
    Kind kind;
};
// ParseEvent() looks a line's word up here; the kind found then fixes the word count through
// WordsOf(). A new kind needs an entry in both and a case in ParseEvent().
constexpr EventName kEvents[] = {
    {"key-down", Kind::KeyDown},         {"key-up", Kind::KeyUp},           {"axis", Kind::Axis},
    {"button-down", Kind::ButtonDown},   {"button-up", Kind::ButtonUp},     {"pointer-move", Kind::PointerMove},
    {"pointer-down", Kind::PointerDown}, {"pointer-up", Kind::PointerUp},   {"touch-begin", Kind::TouchBegin},
    {"touch-move", Kind::TouchMove},     {"touch-end", Kind::TouchEnd},     {"touch-cancel", Kind::TouchCancel},
    {"simulate-mouse", Kind::SimulateMouse}, {"key-axis", Kind::KeyAxis}, {"pointer-axis", Kind::PointerAxis},
    {"press", Kind::UiPress},
};

// How many words each event's line has, its name included.
size_t WordsOf(Kind kind) {
    // The name counts too: key-axis is its own word, the axis name and four keys, so 6. A kind
    // without a case gets 0, which ParseEvent() refuses because its count is at least 1.
    switch (kind) {
        case Kind::KeyDown: case Kind::KeyUp: case Kind::ButtonDown: case Kind::ButtonUp: case Kind::TouchCancel:
        case Kind::SimulateMouse: case Kind::UiPress: return 2;
        case Kind::Axis: case Kind::PointerMove: return 3;
        case Kind::PointerDown: case Kind::PointerUp: case Kind::TouchBegin: case Kind::TouchMove:
        case Kind::TouchEnd: case Kind::PointerAxis: return 4;
        case Kind::KeyAxis: return 6;
    }
    return 0;
}

bool Name(const std::string& word, std::string& out, std::string& why) {
    // The limit is in bytes, not characters, and `out` is left alone when the word is refused.
    if (word.size() > RecordingReader::kMaxName) {
        why = fmt::format("a name of {} bytes (at most {})", word.size(), RecordingReader::kMaxName);
        return false;
    }
    out = word;
    return true;
}

bool Key(const std::string& word, KeyCode& out, std::string& why) {
    const std::optional<KeyCode> k = KeyByName(word);
    if (!k) {
        // Quotes at most 64 bytes, so a damaged file with a huge word still gives a readable
        // message.
        why = "\"" + word.substr(0, 64) + "\" is no key";
        return false;
    }
    out = *k;
    return true;
}

bool Number(const std::string& word, float& out, std::string& why, const char* what) {
    if (T::ToFloat(word, out)) return true;
    why = fmt::format("{} \"{}\" is not an exact number", what, word.substr(0, 64));
    return false;
}

// Both bounds are included. Callers that pass the int range can narrow the result without losing
// digits.
bool Int(const std::string& word, long long lo, long long hi, long long& out, std::string& why, const char* what) {
    if (T::ToInt(word, lo, hi, out)) return true;
    why = fmt::format("{} \"{}\" is not a whole number from {} to {}", what, word.substr(0, 64), lo, hi);
    return false;
}

// Reads w[at] and w[at + 1] without a size check; ParseEvent() has compared the word count before
// it calls this.
bool Position(const Words& w, size_t at, Vector2& out, std::string& why) {
    return Number(w[at], out.x, why, "x") && Number(w[at + 1], out.y, why, "y");
}

bool ParseScreen(const Words& w, RecordedScreen& s, std::string& why) {
    long long width = 0, height = 0;
    // The size test must stay first, since the later tests index up to w[3]. The negated range
    // also refuses a NaN scale. The scale is written straight into `s`, so `s` may be partly
    // changed after a failure.
    if (w.size() != 4 || !T::ToInt(w[1], 1, 65536, width) || !T::ToInt(w[2], 1, 65536, height) ||
        !T::ToFloat(w[3], s.uiScale) || !(s.uiScale > 0 && s.uiScale <= 16)) {
        why = "screen needs a width and a height (1 to 65536) and a UI scale";
        return false;
    }
    s.width = static_cast<int>(width);
    s.height = static_cast<int>(height);
    return true;
}

bool Level(const std::string& word, LogLevel& out) {
    if (word == "info") out = LogLevel::Info;
    else if (word == "warning") out = LogLevel::Warning;
    else if (word == "error") out = LogLevel::Error;
    else return false;
    return true;
}

}  // namespace

RecordingReader::~RecordingReader() {
    // file_ is null when the file could not be opened, and fclose must not be given null.
    if (file_) std::fclose(file_);
}

// Returns false in every case, so a caller can report and leave in one statement. The number is
// that of the line counted last, which is why NextWords() counts a line before it complains about
// it.
bool RecordingReader::Fail(std::string& error, std::string_view why) const {
    error = fmt::format("line {}: {}", line_, why);
    return false;
}

// Has three outcomes: true with the line in words_, false with `error` set, or false with `error`
// untouched at the end of the file. Callers tell the last two apart by whether `error` is empty,
// so it must be empty on entry.
bool RecordingReader::NextWords(std::string& error) {
    // ReadStart() puts back the line that ends the start. It is handed out again once, with words_
    // and line_ still describing it.
    if (haveWords_) {
        haveWords_ = false;
        return true;
    }
    std::string line;
    int c = 0;
    bool any = false;
    // `c` is an int so that EOF stays distinct from the byte 0xff. The unlocked read saves a lock
    // per byte and needs the stream to be used by one thread at a time.
    while ((c = getc_unlocked(file_)) != EOF) {
        any = true;
        if (c == '\n') break;
        // Tested before the byte is added: a line of exactly kMaxLine bytes passes, and a file
        // with no newline at all cannot fill the memory.
        if (line.size() >= kMaxLine) {
            ++line_;
            return Fail(error, fmt::format("longer than {} bytes", kMaxLine));
        }
        line += static_cast<char>(c);
    }
    // getc gives EOF for a read error too, so this comes before the end-of-file test, or a failing
    // disk would look like the end. The line is not counted yet, hence line_ + 1.
    if (std::ferror(file_)) {
        error = fmt::format("line {}: cannot be read: {}", line_ + 1, std::strerror(errno));
        return false;
    }
    if (!any) return false;  // the end of the file
    ++line_;
    // A line cut in the middle may still parse, as "end 12" left over from "end 120" would, so a
    // last line without its newline is refused.
    if (c != '\n') return Fail(error, "cut short (the file ends inside it)");
    std::string why;
    if (!T::Split(line, words_, why)) return Fail(error, why);
    // The rest of the reader uses words_[0] without a check and relies on this.
    if (words_.empty()) return Fail(error, "empty");
    return true;
}

bool RecordingReader::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // On Linux fopen opens a folder for reading and the failure comes only with the first read. A
    // path that does not exist is no folder here, and fopen reports it below.
    if (std::filesystem::is_directory(file, ec)) {
        error = "it is a folder";
        return false;
    }
    file_ = std::fopen(file.c_str(), "rb");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    if (!NextWords(error)) {
        // An empty error here means the file ended before its first byte.
        if (error.empty()) error = "line 1: the file is empty";
        return false;
    }
    const Words& w = words_;
    if (w[0] != RecordingWriter::kFormatName) return Fail(error, "not a farmhaul recording");
    long long version = 0;
    if (w.size() < 3 || !T::ToInt(w[1], 0, INT_MAX, version)) return Fail(error, "no format version");
    // The version must match exactly, and it is tested before the rest of the line, so a file in
    // another format is reported as that and not as one with bad settings.
    if (version != RecordingWriter::kFormatVersion)
        return Fail(error, fmt::format("recording format {}; this build reads format {}", version,
                                       RecordingWriter::kFormatVersion));
    if (w[2].empty() || w[2].size() > 64) return Fail(error, "no game version");
    header_.projectVersion = w[2];
    // Three words come first, then name and value in pairs: 7 words hold 2 settings, 8 leave one
    // without its value. The even count also keeps w[i + 1] in range in the loop below.
    if ((w.size() - 3) % 2 != 0) return Fail(error, "a setting without its value");
    if ((w.size() - 3) / 2 > kMaxOptions) return Fail(error, fmt::format("more than {} settings", kMaxOptions));
    bool seeded = false;
    std::set<std::string> names;
    for (size_t i = 3; i < w.size(); i += 2) {
        if (w[i].size() > 64 || w[i + 1].size() > kMaxName) return Fail(error, "a setting too long");
        // The seed is in this set as well, so it cannot be given twice either.
        if (!names.insert(w[i]).second) return Fail(error, "setting \"" + w[i] + "\" given twice");
        if (w[i] == "seed") {
            if (!T::ToUnsigned(w[i + 1], header_.seed)) return Fail(error, "the seed is not a whole number");
            seeded = true;
            // The seed goes into its own field and not into the options, so Option("seed") finds
            // nothing in a header read here.
            continue;
        }
        header_.options.emplace_back(w[i], w[i + 1]);
    }
    // Without this test the header's default seed of 1 would be used silently and the run would
    // differ.
    if (!seeded) return Fail(error, "no seed");
    return true;
}

// Needs an empty `error` on entry, because an empty one after NextWords() is read as the end of
// the file.
bool RecordingReader::ReadStart(std::string& error) {
    for (;;) {
        if (!NextWords(error)) {
            if (!error.empty()) return false;
            return Fail(error, "the recording stops before its first frame: it is cut short");
        }
        // This line belongs to Next(), so it is put back. An "end" is accepted as well: a
        // recording may hold no frames.
        if (words_[0] == "frame" || words_[0] == "end") {
            haveWords_ = true;
            if (!clockSeen_) return Fail(error, "the start has no clock line");
            return true;
        }
        if (!ReadStartLine(error)) return false;
    }
}

bool RecordingReader::ReadStartLine(std::string& error) {
    const Words& w = words_;
    const std::string& what = w[0];
    if (what == "clock") {
        long long ms = 0;
        if (w.size() != 2 || !T::ToInt(w[1], 0, LLONG_MAX, ms)) return Fail(error, "clock needs ms since 1970");
        // A flag tells whether the clock was given, since 0 ms is a valid time.
        if (clockSeen_) return Fail(error, "a second clock line");
        start_.clockMs = ms;
        clockSeen_ = true;
        return true;
    }
    if (what == "screen") {
        std::string why;
        // A later screen line replaces an earlier one; unlike the clock, it may be repeated or
        // left out.
        if (!ParseScreen(w, start_.screen, why)) return Fail(error, why);
        return true;
    }
    if (what == "store") {
        if (w.size() != 4) return Fail(error, "store needs a kind, a key and a value");
        if (w[2].size() > kMaxName) return Fail(error, "a store key too long");
        if (start_.store.size() >= kMaxStoreKeys) return Fail(error, "too many store keys");
        // Comparing with the last key alone is enough: in strictly rising order a repeat can only
        // be next to its twin. After "a" and "b", a second "b" fails because "b" < "b" is false.
        if (!start_.store.empty() && !(start_.store.back().first < w[2]))
            return Fail(error, "store keys out of order or given twice");
        Prefs::Value value;
        if (w[1] == "int") {
            long long i = 0;
            if (!T::ToInt(w[3], INT_MIN, INT_MAX, i)) return Fail(error, "not an int");
            value = static_cast<int>(i);
        } else if (w[1] == "float") {
            float f = 0;
            if (!T::ToFloat(w[3], f)) return Fail(error, "not an exact float");
            value = f;
        } else if (w[1] == "string") {
            if (w[3].size() > kMaxText) return Fail(error, "a stored string too long");
            value = w[3];
        } else {
            return Fail(error, "store kind \"" + w[1].substr(0, 64) + "\" is none of int, float, string");
        }
        start_.store.emplace_back(w[2], std::move(value));
        return true;
    }
    if (what == "remote") {
        long long ms = 0;
        if (w.size() != 3 || !T::ToInt(w[2], LLONG_MIN, LLONG_MAX, ms))
            return Fail(error, "remote needs active or fetched and a time");
        // The active line creates the contents, and the fetched set is added to them, so active
        // has to come first. The remote-value lines then fill whichever set they name.
        auto& rc = start_.remoteConfig;
        if (w[1] == "active") {
            if (rc) return Fail(error, "a second remote active line");
            rc.emplace();
            rc->active.fetchedAtMs = ms;
            return true;
        }
        if (w[1] != "fetched" || !rc || fetchedSeen_) return Fail(error, "remote fetched needs one remote active before it");
        rc->fetched = RemoteConfigStore::Snapshot{{}, ms};
        fetchedSeen_ = true;
        return true;
    }
    if (what == "remote-value") {
        if (w.size() != 4) return Fail(error, "remote-value needs a set, a name and a value");
        if (w[2].size() > kMaxName || w[3].size() > kMaxText) return Fail(error, "a remote value too long");
        auto& rc = start_.remoteConfig;
        RemoteConfigValues* values = nullptr;
        if (w[1] == "active" && rc) values = &rc->active.values;
        if (w[1] == "fetched" && rc && rc->fetched) values = &rc->fetched->values;
        // Stays null for an unknown set name as well as for a set whose remote line has not come
        // yet.
        if (!values) return Fail(error, "remote-value of a set not begun (remote active / remote fetched)");
        if (!values->emplace(w[2], w[3]).second) return Fail(error, "a remote value given twice");
        // Tested after the insert, while the store's limit is tested before it; both let exactly
        // kMaxStoreKeys entries through.
        if (values->size() > kMaxStoreKeys) return Fail(error, "too many remote values");
        return true;
    }
    if (what == "ads-config") {
        if (w.size() != 2 || w[1].size() > kMaxText) return Fail(error, "ads-config needs one text of at most 1 MiB");
        if (start_.adsConfig) return Fail(error, "a second ads-config line");
        start_.adsConfig = w[1];
        return true;
    }
    if (what == "ads-viewer") {
        ViewerPolicy v;
        const bool known = w.size() == 3 && (w[1] == "manual" || w[1] == "watch-to-end" || w[1] == "close-after");
        // The seconds are required in every mode, manual included. The negated range refuses NaN.
        if (!known || !T::ToDouble(w[2], v.closeAfterSeconds) || !(v.closeAfterSeconds >= 0 && v.closeAfterSeconds <= 3600))
            return Fail(error, "ads-viewer needs manual, watch-to-end or close-after and 0 to 3600 seconds");
        if (start_.adsViewer) return Fail(error, "a second ads-viewer line");
        // `known` has limited the word to three values, so the last branch can only be
        // watch-to-end.
        v.mode = w[1] == "manual"        ? ViewerPolicy::Mode::Manual
                 : w[1] == "close-after" ? ViewerPolicy::Mode::CloseAfter
                                         : ViewerPolicy::Mode::WatchToEnd;
        start_.adsViewer = v;
        return true;
    }
    if (what == "setup") {
        InputEvent e;
        std::string why;
        // The event starts at word 1, after "setup" itself.
        if (!ParseEvent(w, 1, e, why)) return Fail(error, why);
        if (start_.inputSetup.size() >= kMaxItems) return Fail(error, "too many setup lines");
        start_.inputSetup.push_back(std::move(e));
        return true;
    }
    return Fail(error, "\"" + what.substr(0, 64) + "\" is no line of a recording's start");
}

// `first` is the index of the event's name: 0 for a line inside a frame, 1 after "setup". The word
// count is checked once, up front, so the cases below can index their words freely.
bool RecordingReader::ParseEvent(const Words& w, size_t first, InputEvent& e, std::string& why) {
    if (first >= w.size()) {
        why = "an input event is missing";
        return false;
    }
    const std::string& word = w[first];
    const EventName* known = nullptr;
    for (const EventName& n : kEvents)
        if (n.word == word) known = &n;
    if (!known) {
        why = "\"" + word.substr(0, 64) + "\" is no line of a recording";
        return false;
    }
    // Clears what an earlier use left behind, so the fields this kind does not fill hold their
    // defaults.
    e = InputEvent{};
    e.kind = known->kind;
    // "axis Vertical 1" has 3 words from index 0, and "setup axis Vertical 1" has 3 from index 1;
    // both match WordsOf().
    if (w.size() - first != WordsOf(e.kind)) {
        why = fmt::format("{} needs {} words after it, not {}", word, WordsOf(e.kind) - 1, w.size() - first - 1);
        return false;
    }
    const size_t a = first + 1;
    long long i = 0;
    switch (e.kind) {
        case Kind::KeyDown: case Kind::KeyUp: return Key(w[a], e.key, why);
        case Kind::Axis: return Name(w[a], e.name, why) && Number(w[a + 1], e.value, why, "the value");
        case Kind::ButtonDown: case Kind::ButtonUp: case Kind::UiPress: return Name(w[a], e.name, why);
        case Kind::PointerMove: return Position(w, a, e.position, why);
        case Kind::PointerDown: case Kind::PointerUp: case Kind::TouchBegin: case Kind::TouchMove:
        case Kind::TouchEnd:
            if (!Int(w[a], INT_MIN, INT_MAX, i, why, "the pointer or finger")) return false;
            e.id = static_cast<int>(i);
            return Position(w, a + 1, e.position, why);
        case Kind::TouchCancel:
            if (!Int(w[a], INT_MIN, INT_MAX, i, why, "the finger")) return false;
            e.id = static_cast<int>(i);
            return true;
        case Kind::SimulateMouse:
            if (!Int(w[a], 0, 1, i, why, "simulate-mouse")) return false;
            // The on/off switch travels in `id`, as 1 or 0.
            e.id = static_cast<int>(i);
            return true;
        case Kind::KeyAxis:
            if (!Name(w[a], e.name, why)) return false;
            // The keys keep the order of the line: words a + 1 to a + 4 become keys[0] to keys[3].
            for (size_t k = 0; k < 4; ++k)
                if (!Key(w[a + 1 + k], e.keys[k], why)) return false;
            return true;
        case Kind::PointerAxis:
            if (!Name(w[a], e.name, why)) return false;
            if (w[a + 1] != "X" && w[a + 1] != "Y") {
                why = "a pointer axis reads X or Y";
                return false;
            }
            // The axis is kept in `id`, 0 for X and 1 for Y, which leaves `value` for the
            // sensitivity.
            e.id = w[a + 1] == "X" ? 0 : 1;
            return Number(w[a + 2], e.value, why, "the sensitivity");
    }
    return false;
}

bool RecordingReader::ReadEnd(std::string& error) {
    long long count = 0;
    if (words_.size() != 2 || !T::ToInt(words_[1], 0, LLONG_MAX, count)) return Fail(error, "end needs a frame count");
    // frames_ counts the frames read whole, so lines lost from the middle show up here: "end 120"
    // after 119 frames is refused.
    if (count != frames_)
        return Fail(error, fmt::format("the end line counts {} frames, the file holds {}", count, frames_));
    // Here the end of the file is the good outcome: NextWords() must return false and leave `more`
    // empty. Text in it means the read failed or the extra line was malformed.
    std::string more;
    if (NextWords(more)) return Fail(error, "nothing may follow the end line");
    if (!more.empty()) {
        error = more;
        return false;
    }
    ended_ = true;
    return true;
}

bool RecordingReader::Next(RecordedFrame& frame, std::string& error) {
    error.clear();
    // After a clean end further calls keep returning false with an empty error and do not touch
    // the file.
    if (ended_) return false;
    if (!NextWords(error)) {
        if (!error.empty()) return false;
        return Fail(error, fmt::format("the recording stops after frame {} without its end line: it is cut short",
                                       frames_));
    }
    // What was fed after the last frame comes before the end line, with no frame.
    while (words_[0] != "frame" && words_[0] != "end") {
        // These items go to tail_, not to a frame. A word that is no item at all is refused inside
        // ReadItem().
        if (!ReadItem(tail_, error)) return false;
        if (!NextWords(error)) {
            if (!error.empty()) return false;
            return Fail(error, "the recording stops without its end line: it is cut short");
        }
        // A frame's items stand after its frame line, so a frame here would leave the items just
        // read without an owner.
        if (words_[0] == "frame") return Fail(error, "a frame where only the end line may follow");
    }
    if (words_[0] == "end") {
        // The result is dropped because Next() returns false either way; `error` tells a clean end
        // from a bad one.
        ReadEnd(error);
        return false;
    }
    double dt = 0;
    if (words_[0] != "frame") return Fail(error, "\"" + words_[0].substr(0, 64) + "\" where a frame should begin");
    // NaN is neither below 0 nor above the limit, so the finite test is needed beside the range.
    if (words_.size() != 2 || !T::ToDouble(words_[1], dt) || !std::isfinite(dt) || dt < 0 || dt > kMaxFrameTime)
        return Fail(error, fmt::format("a frame needs a time step from 0 to {} s", kMaxFrameTime));
    // The caller may pass the same frame again; without the reset its old items would stay and its
    // old load line would count as a duplicate. A failure further down leaves the frame half
    // filled.
    frame = RecordedFrame{};
    frame.dt = dt;
    // Runs until the check line sets `done`, so a frame without a check is never returned.
    for (bool done = false; !done;) {
        if (!NextWords(error)) {
            if (!error.empty()) return false;
            return Fail(error, fmt::format("the recording stops inside frame {}: it is cut short", frames_ + 1));
        }
        if (!ReadFrameLine(frame, done, error)) return false;
    }
    ++frames_;
    return true;
}

// Holds a frame to its order: items first, then at most one load line, then the check that closes
// it.
bool RecordingReader::ReadFrameLine(RecordedFrame& frame, bool& done, std::string& error) {
    const Words& w = words_;
    std::string why;
    if (w[0] == "check") {
        FrameCheck& c = frame.check;
        // One word for "check", one for the subject, three for the position, four for the rotation
        // and one for the hash make 10.
        if (w.size() != 10) return Fail(error, "check needs a subject, a position, a rotation and a hash");
        if (!Name(w[1], c.subject, why) || !Number(w[2], c.position.x, why, "x") ||
            !Number(w[3], c.position.y, why, "y") || !Number(w[4], c.position.z, why, "z") ||
            !Number(w[5], c.rotation.x, why, "qx") || !Number(w[6], c.rotation.y, why, "qy") ||
            !Number(w[7], c.rotation.z, why, "qz") || !Number(w[8], c.rotation.w, why, "qw"))
            return Fail(error, why);
        if (!T::ToHash(w[9], c.world)) return Fail(error, "the world hash is not 16 hexadecimal digits");
        done = true;
        return true;
    }
    if (w[0] == "load") {
        long long finished = 0;
        float progress = 0;
        if (w.size() != 3 || !T::ToInt(w[1], 0, 1, finished) || !T::ToFloat(w[2], progress) ||
            !(progress >= 0 && progress <= 1))
            return Fail(error, "load needs 0 or 1 and a progress from 0 to 1");
        if (frame.load) return Fail(error, "a second load line in one frame");
        frame.load = SceneLoadGate::Tasks{finished == 1, progress};
        return true;
    }
    // A second load line has its own message above, and the check was handled first, so what
    // arrives here after a load is an item out of place.
    if (frame.load) return Fail(error, "only the check may follow a frame's load line");
    return ReadItem(frame.before, error);
}

// Serves both a frame's items and the tail after the last frame, appending in file order, which is
// the order in which the replay must feed them.
bool RecordingReader::ReadItem(std::vector<FrameItem>& items, std::string& error) {
    const Words& w = words_;
    std::string why;
    if (items.size() >= kMaxItems) return Fail(error, fmt::format("more than {} lines in one frame", kMaxItems));
    if (w[0] == "note") {
        RecordedNote n;
        if (w.size() != 4 || !Level(w[1], n.level)) return Fail(error, "note needs info, warning or error, a category and a text");
        // The category may not be empty, but the text may.
        if (w[2].empty() || w[2].size() > 64 || w[3].size() > kMaxText) return Fail(error, "a note too long");
        n.category = w[2];
        n.text = w[3];
        items.emplace_back(std::move(n));
        return true;
    }
    if (w[0] == "screen") {
        RecordedScreen s;
        if (!ParseScreen(w, s, why)) return Fail(error, why);
        items.emplace_back(s);
        return true;
    }
    if (w[0] == "app-state") {
        if (w.size() != 2 || (w[1] != "background" && w[1] != "foreground"))
            return Fail(error, "app-state needs background or foreground");
        items.emplace_back(RecordedAppState{w[1] == "foreground" ? AppState::Foreground : AppState::Background});
        return true;
    }
    // Tried last, because ParseEvent() also words the refusal of a line that nothing above
    // recognised.
    InputEvent e;
    if (!ParseEvent(w, 0, e, why)) return Fail(error, why);
    items.emplace_back(std::move(e));
    return true;
}

}  // namespace fh
