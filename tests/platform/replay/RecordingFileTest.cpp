// The recording's file: what is written reads back exactly, and a file that is
// damaged, cut short or from another version is refused at the line that shows it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/core/Version.h"
#include "platform/replay/RecordingReader.h"
#include "platform/replay/RecordingText.h"
#include "platform/replay/RecordingWriter.h"
#include "platform/replay/RunReplayer.h"

namespace fh {
namespace {

using Kind = InputEvent::Kind;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(RecordingTextTest, FloatsReadBackBitForBit) {
    const float cases[] = {0.1f,
                           -0.0f,
                           0.0f,
                           1.0f / 3.0f,
                           std::numeric_limits<float>::denorm_min(),
                           FLT_MIN,
                           FLT_MAX,
                           -FLT_MAX,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float f : cases) {
        SCOPED_TRACE(RecordingText::Float(f));
        float back = 12345;
        ASSERT_TRUE(RecordingText::ToFloat(RecordingText::Float(f), back));
        EXPECT_TRUE(SameBits(f, back));
    }
    float nan = 0;
    ASSERT_TRUE(RecordingText::ToFloat(RecordingText::Float(std::nanf("")), nan));
    EXPECT_TRUE(std::isnan(nan));
    double frame = 0;
    ASSERT_TRUE(RecordingText::ToDouble(RecordingText::Double(1.0 / 60.0), frame));
    EXPECT_EQ(frame, 1.0 / 60.0);
    // A value a float cannot hold exactly is no float of a recording.
    float f = 0;
    EXPECT_FALSE(RecordingText::ToFloat(RecordingText::Double(1.0 / 60.0), f));
    EXPECT_FALSE(RecordingText::ToFloat("0x1p+200", f));
    for (const char* bad : {"", "0.5", "1e3", "0x", "--0x1p+0", "0x-1p+0", "0x1p+0 ", "nanx"})
        EXPECT_FALSE(RecordingText::ToDouble(bad, frame)) << bad;
}

TEST(RecordingTextTest, WordsSplitQuotedAndBareAndRefuseBadLines) {
    std::vector<std::string> words;
    std::string error;
    const std::string odd = std::string("C:\\My Games/\"quoted\"\n\ttab\x01\x7f ü", 29);
    const std::string line = "press " + RecordingText::Quote(odd) + " " + RecordingText::Quote("") + " bare";
    ASSERT_TRUE(RecordingText::Split(line, words, error)) << error;
    EXPECT_EQ(words, (std::vector<std::string>{"press", odd, "", "bare"}));
    for (const char* bad : {"a  b", " a", "a ", "\"open", "\"bad \\q escape\"", "\"\\x4\"", "a\tb", "\"raw\x01\""}) {
        EXPECT_FALSE(RecordingText::Split(bad, words, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

class RecordingFileTest : public test::HeadlessFixture {
protected:
    std::filesystem::path File(const std::string& name = "run.rec") const { return dataDir() / name; }

    static std::string Text(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    // A recording of two frames and a tail, with something of every kind in it.
    void WriteSample(const std::filesystem::path& file) {
        header.projectVersion = kProjectVersion;
        header.seed = 18446744073709551615ull;
        header.options = {{"scene", "4"}, {"note", "a value with spaces and \"quotes\""}};
        start.clockMs = 1798074721040;
        start.screen = {1920, 1080, 1.25f};
        start.store = {{"coins", 250}, {"name with space", std::string("Ann \"A\"\nline two")}, {"volume", 0.1f}};
        start.remoteConfig = RemoteConfigStore::Contents{{{{"ads", "on"}}, 17}, RemoteConfigStore::Snapshot{{{"x", ""}}, 18}};
        start.adsConfig = "{\n  \"latency\": 0.5\n}";
        start.adsViewer = ViewerPolicy{ViewerPolicy::Mode::CloseAfter, 2.5};
        InputEvent axisKeys = InputEvent::Named(Kind::KeyAxis, "Vertical");
        axisKeys.keys = {KeyCode::S, KeyCode::W, KeyCode::None, KeyCode::UpArrow};
        start.inputSetup = {axisKeys, InputEvent::Named(Kind::PointerAxis, "Mouse X", 0.1f)};

        RecordedFrame first;
        first.dt = 1.0 / 60.0;
        first.before = {InputEvent::Key(Kind::KeyDown, KeyCode::Space), InputEvent::Key(Kind::KeyUp, KeyCode::Space),
                        InputEvent::Named(Kind::Axis, "Vertical", -0.0f),
                        InputEvent::Named(Kind::ButtonDown, "On Screen/Horn \\ 1"),
                        InputEvent::Named(Kind::UiPress, "Canvas/My Panel/OK \"Button\""),
                        InputEvent::At(Kind::PointerDown, 2, {0.1f, FLT_MAX}),
                        InputEvent::At(Kind::TouchBegin, -7, {std::numeric_limits<float>::denorm_min(), -3.5f}),
                        InputEvent::At(Kind::TouchCancel, 3, {}),
                        RecordedNote{LogLevel::Warning, "autoplay", "quest 0 \"to\" pick-up\n"},
                        RecordedScreen{800, 600, 2.0f}, RecordedAppState{AppState::Background}};
        first.load = SceneLoadGate::Tasks{false, 0.3f};
        first.check = {"Truck Player", {1.0f / 3.0f, -0.0f, 7.5f}, {0.1f, 0.2f, 0.3f, 0.9f}, 0xfedcba9876543210ull};
        RecordedFrame second;
        second.dt = 0.0;
        second.check = {"", {}, {}, 0};
        frames = {first, second};
        tail = {InputEvent::Key(Kind::KeyUp, KeyCode::W)};

        RecordingWriter w;
        std::string error;
        ASSERT_TRUE(w.Open(file, error)) << error;
        w.Write(RecordingWriter::HeaderLine(header));
        w.Write(RecordingWriter::StartLines(start));
        for (const RecordedFrame& f : frames) w.Write(RecordingWriter::FrameLines(f));
        for (const FrameItem& item : tail) w.Write(RecordingWriter::ItemLine(item));
        w.Write(RecordingWriter::EndLine(static_cast<long long>(frames.size())));
        ASSERT_TRUE(w.Close(error)) << error;
    }

    // Reads the whole file: "" when it is a whole recording, else the reader's error.
    static std::string ReadAll(const std::filesystem::path& file) {
        RecordingReader r;
        std::string error;
        if (!r.Open(file, error) || !r.ReadStart(error)) return error;
        RecordedFrame f;
        while (r.Next(f, error)) {
        }
        return r.ended() ? "" : error;
    }

    RecordingHeader header;
    RecordingStart start;
    std::vector<RecordedFrame> frames;
    std::vector<FrameItem> tail;
};

TEST_F(RecordingFileTest, EverythingWrittenReadsBackExactly) {
    WriteSample(File());
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".part")) << "put in place under its name";
    RecordingReader r;
    std::string error;
    ASSERT_TRUE(r.Open(File(), error)) << error;
    EXPECT_EQ(r.header().projectVersion, header.projectVersion);
    EXPECT_EQ(r.header().seed, header.seed);
    EXPECT_EQ(r.header().options, header.options);
    ASSERT_TRUE(r.ReadStart(error)) << error;
    EXPECT_EQ(r.start().clockMs, start.clockMs);
    EXPECT_EQ(r.start().screen, start.screen);
    EXPECT_EQ(r.start().store, start.store);
    EXPECT_EQ(r.start().remoteConfig, start.remoteConfig);
    EXPECT_EQ(r.start().adsConfig, start.adsConfig);
    ASSERT_TRUE(r.start().adsViewer.has_value());
    EXPECT_EQ(r.start().adsViewer->mode, ViewerPolicy::Mode::CloseAfter);
    EXPECT_EQ(r.start().adsViewer->closeAfterSeconds, 2.5);
    EXPECT_EQ(r.start().inputSetup, start.inputSetup);
    for (const RecordedFrame& want : frames) {
        RecordedFrame got;
        ASSERT_TRUE(r.Next(got, error)) << error;
        EXPECT_EQ(got.dt, want.dt);
        EXPECT_EQ(got.before, want.before);
        EXPECT_EQ(got.load.has_value(), want.load.has_value());
        if (got.load && want.load) {
            EXPECT_EQ(got.load->finished, want.load->finished);
            EXPECT_TRUE(SameBits(got.load->progress, want.load->progress));
        }
        EXPECT_EQ(got.check, want.check);
    }
    const auto& axis = std::get<InputEvent>(frames[0].before[2]);
    EXPECT_TRUE(std::signbit(axis.value)) << "-0 stays -0";
    RecordedFrame none;
    EXPECT_FALSE(r.Next(none, error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(r.ended());
    EXPECT_EQ(r.tail(), tail);
    EXPECT_EQ(r.framesRead(), 2);
}

TEST_F(RecordingFileTest, FirstLineSaysFormatVersionSeedAndSettings) {
    WriteSample(File());
    const std::string text = Text(File());
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_EQ(first, std::string("farmhaul-recording 1 ") + RecordingText::Quote(kProjectVersion) +
                         " seed 18446744073709551615 scene 4 note \"a value with spaces and \\\"quotes\\\"\"");
}

TEST_F(RecordingFileTest, DamagedLineIsRefusedNamingIt) {
    WriteSample(File());
    std::vector<std::string> lines;
    {
        std::istringstream in(Text(File()));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    auto lineOf = [&](std::string_view prefix) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].starts_with(prefix)) return i;
        ADD_FAILURE() << "no line " << prefix;
        return size_t{0};
    };
    struct Case {
        std::string_view replaces;  // the first line starting with this
        std::string with;
        std::string_view says;
    };
    const std::string longName(RecordingReader::kMaxName + 1, 'a');
    const std::vector<Case> cases = {
        {"farmhaul-recording", "farmhaul-recording 2 \"0.1.0\" seed 1", "recording format 2"},
        {"farmhaul-recording", "something-else 1", "not a farmhaul recording"},
        {"farmhaul-recording", "farmhaul-recording 1 \"0.1.0\" scene 4", "no seed"},
        {"clock", "clock soon", "clock needs"},
        {"store int", "store int \"coins\" 2147483648", "not an int"},
        {"store float", "store float \"volume\" 0x1.0000001p+0", "not an exact float"},
        {"key-down", "key-down Spacebar", "\"Spacebar\" is no key"},
        {"key-down", "key-down", "key-down needs 1 words after it, not 0"},
        {"axis", "axis \"Vertical\" 0.5", "not an exact number"},
        {"press", "press \"" + longName + "\"", "a name of 4097 bytes"},
        {"pointer-down", "pointer-down 99999999999 0x0p+0 0x0p+0", "not a whole number"},
        {"note", "note loud \"log\" \"x\"", "note needs info, warning or error"},
        {"screen", "screen 0 600 0x1p+0", "screen needs a width"},
        {"load", "load 1 0x1.8p+0", "progress from 0 to 1"},
        {"check", "check \"x\" 0x0p+0", "check needs"},
        {"frame", "frame -0x1p+0", "a frame needs a time step"},
        {"frame", "wobble", "\"wobble\" is no line of a recording's start"},
        {"end", "end 3", "the end line counts 3 frames, the file holds 2"},
        {"end", "", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.with);
        std::vector<std::string> damaged = lines;
        const size_t at = lineOf(c.replaces);
        damaged[at] = c.with;
        std::string text;
        for (const std::string& l : damaged) text += l + "\n";
        Put(File("damaged.rec"), text);
        const std::string error = ReadAll(File("damaged.rec"));
        EXPECT_EQ(error.rfind("line " + std::to_string(at + 1) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    Put(File("more.rec"), text + "key-down W\n");
    EXPECT_EQ(ReadAll(File("more.rec")), "line " + std::to_string(lines.size() + 1) + ": nothing may follow the end line");
}

TEST_F(RecordingFileTest, CutShortFileIsRefusedAtTheLineItStops) {
    WriteSample(File());
    const std::string text = Text(File());
    std::vector<size_t> ends;  // offsets just past each line's newline
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') ends.push_back(i + 1);
    const std::string firstCheck = "check \"Truck Player\"";
    const size_t checkAt = text.find(firstCheck);
    const size_t lineOfCheck = static_cast<size_t>(std::count(text.begin(), text.begin() + checkAt, '\n')) + 1;
    struct Case {
        std::string cut;
        std::string says;
    };
    const std::vector<Case> cases = {
        // Inside the first frame, before its check: the line after the last one read.
        {text.substr(0, checkAt), "line " + std::to_string(lineOfCheck - 1) + ": the recording stops inside frame 1"},
        // Within a line: that line has no end.
        {text.substr(0, checkAt + 10), "line " + std::to_string(lineOfCheck) + ": cut short"},
        // After a whole frame, with no end line.
        {text.substr(0, ends[lineOfCheck - 1]), "line " + std::to_string(lineOfCheck) +
                                                    ": the recording stops after frame 1 without its end line"},
        {"", "line 1: the file is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Put(File("cut.rec"), c.cut);
        const std::string error = ReadAll(File("cut.rec"));
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    }
}

TEST_F(RecordingFileTest, ReplayRefusesAnotherVersionsRecordingAndADamagedOneBeforeAnythingRuns) {
    WriteSample(File());
    std::string text = Text(File());
    const std::string ours = RecordingText::Quote(kProjectVersion);
    text.replace(text.find(ours), ours.size(), "\"0.0.1\"");
    Put(File("old.rec"), text);
    RunReplayer replay;
    std::string error;
    EXPECT_FALSE(replay.Open(File("old.rec"), error));
    EXPECT_EQ(error, File("old.rec").string() + ": recorded by farmhaul 0.0.1; this is farmhaul " + kProjectVersion +
                         ", and a recording replays only on the version that made it");

    const std::string whole = Text(File());
    Put(File("cut.rec"), whole.substr(0, whole.rfind("end ")));
    RunReplayer cut;
    EXPECT_FALSE(cut.Open(File("cut.rec"), error));
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
    EXPECT_EQ(error.rfind(File("cut.rec").string() + ": line ", 0), 0u) << error;
}

}  // namespace
}  // namespace fh
