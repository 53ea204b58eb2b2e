// Screenshots: the blank check before writing, the row order, the PNG round trip.
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessFixture.h"
#include "render/Picture.h"

namespace fh::render {
namespace {

// Tries the picture functions on small images held in memory as four bytes a pixel. Solid fills
// one with a single opaque colour, and each test then alters a byte or two, or cuts the data
// short, so the result of BlankReason, FlipRows or the PNG round trip can be traced to that
// change.
Picture Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
    return p;
}

TEST(PictureTest, OneColourIsBlankUnlessSomePixelDiffersBeyondTheTolerance) {
    Picture p = Solid(64, 32, 120, 130, 140);
    ASSERT_TRUE(BlankReason(p).has_value());
    EXPECT_NE(BlankReason(p)->find("120, 130, 140"), std::string::npos);
    // The very last pixel is the one changed, so the check has to look through to the end. Its
    // green moves from 130 to 132, then to 133.
    uint8_t* last = p.rgba.data() + p.rgba.size() - 4;
    last[1] = 132;  // exactly the tolerance away: still one colour
    EXPECT_TRUE(BlankReason(p, 2).has_value());
    last[1] = 133;  // one more
    EXPECT_FALSE(BlankReason(p, 2).has_value());
    EXPECT_TRUE(BlankReason(Picture{}).has_value());
    Picture shortData = Solid(4, 4, 0, 0, 0);
    // A 4 by 4 picture needs 64 bytes; too little data for the stated size counts as blank.
    shortData.rgba.resize(10);
    EXPECT_TRUE(BlankReason(shortData).has_value());
}

TEST(PictureTest, FlipRowsTurnsTheBottomRowIntoTheTop) {
    Picture p = Solid(2, 3, 0, 0, 0);
    p.rgba[0] = 7;                       // top-left
    // Row 2 of a picture 2 wide starts at byte 16; 4 more reach its second pixel.
    p.rgba[(2 * 2) * 4 + 4] = 9;         // bottom-right
    p.FlipRows();
    EXPECT_EQ(p.At(0, 2)[0], 7);
    EXPECT_EQ(p.At(1, 0)[0], 9);
    EXPECT_EQ(p.At(0, 1)[0], 0);
}

TEST(PictureTest, PngsRoundTripAndAFailedWriteLeavesNothingBehind) {
    test::TempDir dir;
    Picture p = Solid(8, 4, 10, 20, 30);
    p.rgba[4] = 200;
    std::string error;
    ASSERT_TRUE(WritePng(dir.path() / "shot.png", p, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png.part"));
    Picture back;
    ASSERT_TRUE(ReadPng(dir.path() / "shot.png", back, error)) << error;
    EXPECT_EQ(back.width, 8);
    EXPECT_EQ(back.height, 4);
    EXPECT_EQ(back.rgba, p.rgba);

    EXPECT_FALSE(WritePng(dir.path() / "missing" / "shot.png", p, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    EXPECT_FALSE(ReadPng(dir.path() / "none.png", back, error));
}

}  // namespace
}  // namespace fh::render
