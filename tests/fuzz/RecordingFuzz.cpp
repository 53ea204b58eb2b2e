// A --replay file as any bytes: it is refused with a line number, or every value read
// from it lies in its documented range, and what was read writes out to a file that
// reads back the same.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/replay/RecordingReader.h"
#include "platform/replay/RecordingWriter.h"

using namespace fh;

namespace {

void CheckEvent(const InputEvent& e) {
    FUZZ_CHECK(e.name.size() <= RecordingReader::kMaxName);
    FUZZ_CHECK(static_cast<int>(e.key) >= 0 && e.key < KeyCode::Count);
    for (KeyCode k : e.keys) FUZZ_CHECK(static_cast<int>(k) >= 0 && k < KeyCode::Count);
    if (e.kind == InputEvent::Kind::SimulateMouse) FUZZ_CHECK(e.id == 0 || e.id == 1);
    if (e.kind == InputEvent::Kind::PointerAxis) FUZZ_CHECK(e.id == 0 || e.id == 1);
}

void CheckItem(const FrameItem& item) {
    if (const auto* e = std::get_if<InputEvent>(&item)) return CheckEvent(*e);
    if (const auto* n = std::get_if<RecordedNote>(&item)) {
        FUZZ_CHECK(!n->category.empty() && n->category.size() <= 64);
        FUZZ_CHECK(n->text.size() <= RecordingReader::kMaxText);
        return;
    }
    if (std::holds_alternative<RecordedAppState>(item)) return;
    const auto& s = std::get<RecordedScreen>(item);
    FUZZ_CHECK(s.width >= 1 && s.width <= 65536 && s.height >= 1 && s.height <= 65536);
    FUZZ_CHECK(s.uiScale > 0 && s.uiScale <= 16);
}

bool ReadError(const std::string& error) { return error.rfind("line ", 0) == 0; }

// The file as the writer writes what `r` read; "" when it did not read to its end.
std::string ReadAndWrite(const std::filesystem::path& file) {
    RecordingReader r;
    std::string error;
    if (!r.Open(file, error)) {
        FUZZ_CHECK(ReadError(error));
        return {};
    }
    if (!r.ReadStart(error)) {
        FUZZ_CHECK(ReadError(error));
        return {};
    }
    std::string out = RecordingWriter::HeaderLine(r.header()) + RecordingWriter::StartLines(r.start());
    for (const InputEvent& e : r.start().inputSetup) CheckEvent(e);
    RecordedFrame f;
    while (r.Next(f, error)) {
        FUZZ_CHECK(f.dt >= 0 && f.dt <= RecordingReader::kMaxFrameTime);
        FUZZ_CHECK(f.before.size() <= RecordingReader::kMaxItems);
        for (const FrameItem& item : f.before) CheckItem(item);
        if (f.load) FUZZ_CHECK(f.load->progress >= 0 && f.load->progress <= 1);
        FUZZ_CHECK(f.check.subject.size() <= RecordingReader::kMaxName);
        out += RecordingWriter::FrameLines(f);
    }
    if (!r.ended()) {
        FUZZ_CHECK(ReadError(error));
        return {};
    }
    for (const FrameItem& item : r.tail()) out += RecordingWriter::ItemLine(item);
    return out + RecordingWriter::EndLine(r.framesRead());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size > (4u << 20)) return 0;
    const std::filesystem::path folder = fuzz::CleanFolder();
    fuzz::WriteFile(folder / "input.rec", fuzz::AsText(bytes, size));
    const std::string written = ReadAndWrite(folder / "input.rec");
    if (written.empty()) return 0;
    // What was read, written out, reads back to the same.
    fuzz::WriteFile(folder / "again.rec", written);
    FUZZ_CHECK(ReadAndWrite(folder / "again.rec") == written);
    return 0;
}
