#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "common/moveAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace fh::test {
namespace {

// A ticker as the scenes make one: a band, the header (its text on the child
// "textObj") and the two targets, all anchored alike in the band.
class MoveAnimationTest : public HeadlessFixture {
public:
    GameObject* Element(const std::string& name, GameObject* parent, Vector2 at) {
        GameObject* go = Create(name, parent ? parent->transform() : nullptr);
        go->AddComponent<RectTransform>()->set_anchoredPosition(at);
        return go;
    }
    // Made hidden and shown once set up, as a scene wakes.
    moveAnimation* Ticker(const std::string& text, Vector2 from, Vector2 end, Vector2 restart, bool show = true) {
        band = Element("Band", nullptr, {});
        band->SetActive(false);
        header = Element("Header", band, from);
        textObj = Element("textObj", header, {});
        auto* label = textObj->AddComponent<Text>();
        label->set_text(text);
        target1 = Element("End", band, end);
        target2 = Element("Restart", band, restart);
        auto* ticker = header->AddComponent<moveAnimation>();
        ticker->headerText = label;
        ticker->target1 = target1->transform();
        ticker->target2 = target2->transform();
        band->SetActive(show);
        return ticker;
    }
    static RectTransform& Rect(GameObject* go) { return *go->GetComponent<RectTransform>(); }
    Vector2 At() { return Rect(header).anchoredPosition(); }
    int Warnings() {
        int n = 0;
        for (const LogRecord& r : engine().log().Captured())
            n += r.level == LogLevel::Warning && r.text.find("moveAnimation \"Band/Header\": ") == 0 ? 1 : 0;
        return n;
    }

    GameObject *band = nullptr, *header = nullptr, *textObj = nullptr, *target1 = nullptr, *target2 = nullptr;
};

TEST_F(MoveAnimationTest, BothRectanglesAreElevenUnitsPerCharacterOfTheHeaderText) {
    struct Case {
        const char* text;
        float width;
    } cases[] = {{"0123456789", 110}, {"", 0}, {"Fr\xC3\xBCh \xC3\x97" "2 ok", 110}, {"Hay!", 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        moveAnimation* ticker = Ticker(c.text, {0, 0}, {-5000, 0}, {400, 0});
        Step();
        EXPECT_EQ(ticker->myText, c.text);
        EXPECT_EQ(Rect(textObj).sizeDelta(), (Vector2{c.width, 43}));
        EXPECT_EQ(Rect(target2).sizeDelta(), (Vector2{c.width, 43}));
        EXPECT_EQ(Rect(target2).pivot(), (Vector2{1, 0}));
        // A text changed inside a frame is measured in the next one.
        textObj->GetComponent<Text>()->set_text("ab");
        Step();
        EXPECT_EQ(Rect(textObj).sizeDelta(), (Vector2{22, 43}));
        Object::Destroy(band);
        Step();
    }
}

TEST_F(MoveAnimationTest, AHeaderAtItsEndJumpsToTheRestartInTheFirstFrameThenScrollsOnFromThere) {
    Ticker("0123456789", {-300, 5}, {-300, 5}, {400, 5});
    Step();
    EXPECT_EQ(At(), (Vector2{400, 5}));
    EXPECT_EQ(Rect(target2).pivot(), (Vector2{0, 0}));
    Step();
    EXPECT_FLOAT_EQ(At().x, 400 - 100 * Time::deltaTime());
    EXPECT_EQ(Rect(target2).pivot(), (Vector2{1, 0}));
}

// The step is speed × the scaled frame time; landing exactly on the end counts as reaching it.
TEST_F(MoveAnimationTest, ScrollsAtItsSpeedTimesTheFrameTimeAndStartsOverOnLandingOnTheEnd) {
    struct Case {
        float speed, timeScale, distance;
        int frames;
        float expectedX;  // after `frames`; the restart is at 400
    } cases[] = {
        {100, 1, 1000, 1, -100.0f / 60},
        {120, 1, 1000, 3, -6},
        {120, 0.5f, 1000, 2, -2},
        {120, 1, 2, 1, 400},      // exactly one step away: lands, starts over
        {120, 1, 2.5f, 1, -2},    // half a step short
        {120, 0, 2, 5, 0},        // stopped time holds it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " scale " << c.timeScale << " distance " << c.distance);
        moveAnimation* ticker = Ticker("news", {0, 0}, {-c.distance, 0}, {400, 0});
        ticker->speed = c.speed;
        Time::set_timeScale(c.timeScale);
        Step(c.frames);
        EXPECT_NEAR(At().x, c.expectedX, 1e-4f);
        Time::set_timeScale(1);
        Object::Destroy(band);
        Step();
    }
}

TEST_F(MoveAnimationTest, FindsTheFirstObjectBelowACanvasByNameHiddenOnesIncluded) {
    GameObject* canvas = Create("Image");  // the canvas itself is not below itself
    GameObject* hidden = Create("Panel", canvas->transform());
    hidden->SetActive(false);
    GameObject* deep = Create("Image", Create("Inner", hidden->transform())->transform());
    Create("Image", canvas->transform());  // later in order
    EXPECT_EQ(moveAnimation::getLoaderFromCanvas(canvas, "Image"), deep);
    EXPECT_EQ(moveAnimation::getLoaderFromCanvas(canvas, "Inner"), deep->transform()->parent()->gameObject());
    EXPECT_EQ(moveAnimation::getLoaderFromCanvas(canvas, "Loader"), nullptr);
    EXPECT_EQ(moveAnimation::getLoaderFromCanvas(canvas, ""), nullptr);
    EXPECT_EQ(moveAnimation::getLoaderFromCanvas(nullptr, "Image"), nullptr);
}

TEST_F(MoveAnimationTest, AMissingPieceIsOneWarningAndTheHeaderStaysAsItWas) {
    const std::vector<std::pair<const char*, std::function<void(MoveAnimationTest&, moveAnimation&)>>> cases = {
        {"no textObj", [](MoveAnimationTest& t, moveAnimation&) { t.textObj->set_name("label"); }},
        {"no end", [](MoveAnimationTest&, moveAnimation& m) { m.target1 = nullptr; }},
        {"restart not UI", [](MoveAnimationTest& t, moveAnimation&) { Object::Destroy(t.target2->GetComponent<RectTransform>()); }},
        {"no text", [](MoveAnimationTest&, moveAnimation& m) { m.headerText = nullptr; }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        engine().log().ClearCaptured();
        moveAnimation* ticker = Ticker("0123456789", {0, 0}, {-1000, 0}, {400, 0}, false);
        spoil(*this, *ticker);
        Step();  // a removed rectangle goes at the end of a frame
        band->SetActive(true);
        Step(3);
        EXPECT_EQ(At(), (Vector2{0, 0}));
        if (auto* restart = target2->GetComponent<RectTransform>()) EXPECT_EQ(restart->pivot(), (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(Rect(textObj).sizeDelta(), (Vector2{100, 100})) << "not sized";
        EXPECT_EQ(Warnings(), 1);
        Object::Destroy(band);
        Step();
    }
}

// Losing a piece while it scrolls stops it where it is, with one warning.
TEST_F(MoveAnimationTest, TheEndDestroyedInAFrameStopsTheHeaderWhereItIs) {
    Ticker("news", {0, 0}, {-1000, 0}, {400, 0});
    Step(2);
    Object::Destroy(target1);
    Step();  // gone at the end of this frame
    const Vector2 at = At();
    EXPECT_LT(at.x, 0);
    Step(3);
    EXPECT_EQ(At(), at);
    EXPECT_EQ(Warnings(), 1);
}

}  // namespace
}  // namespace fh::test
