// A frame of the level: the route line's pixels lie along the route's corners as
// the game camera projects them at that frame.
#include <algorithm>
#include <cmath>

#include "HeadlessFixture.h"
#include "WindowTestSupport.h"
#include "navigation/mapPathCreator.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LineRenderer.h"
#include "render/LineRibbon.h"

namespace fh {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kAt = 1.0;  // seconds: frame 60, the route from the first truck on
constexpr int kFrames = 60;
// A level that opens from the level-start panel at once: level 0 opens with the
// opening tour, whose cameras show no route.
constexpr int kLevel = 2;
constexpr float kMargin = 4;  // pixels beyond the ribbon's outline a route pixel may lie

// The camera whose picture ends up in the window: the last one drawn into it.
const Camera* WindowCamera() {
    const Camera* best = nullptr;
    for (const Camera* c : Camera::allCameras())
        if (c->targetTexture().empty() && (!best || c->depth() >= best->depth())) best = c;
    return best;
}

// A route corner on the screen (pixels from the top), with how far the drawn
// ribbon and its outline may reach from it there.
struct ScreenCorner {
    Vector2 at;
    float reach = 0;
};

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = Vector2::Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

TEST(LevelScreenshot, RouteLinePixelsLieWhereTheRoutesCornersProject) {
    ASSERT_FALSE(test::GameProgram().empty()) << "FARMHAUL_BIN names the game program (CTest sets it)";
    test::TempDir dir;
    const auto shot = dir.path() / "level.png";
    auto run = test::RunGame({"--scene", "4", "--level", std::to_string(kLevel), "--window", "1280x720", "--screenshot",
                              shot.string(), "--at", "1", "--seconds", "1", "--data-dir",
                              (dir.path() / "window").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    render::Picture picture;
    std::string error;
    ASSERT_TRUE(render::ReadPng(shot, picture, error)) << error;
    ASSERT_EQ(picture.width, kWidth);
    EXPECT_FALSE(render::BlankReason(picture).has_value());

    auto engine = test::HeadlessAt(4, kFrames, dir.path() / "headless", kLevel);
    ASSERT_NE(engine, nullptr);
    ASSERT_NEAR(engine->time().unscaledTime, kAt, 1e-6);
    mapPathCreator* route = mapPathCreator::Instance();
    ASSERT_NE(route, nullptr);
    const LineRenderer* line = route->onRoadLineRenderer.get();
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->positionCount(), 2) << "a route by then";
    const Camera* cam = WindowCamera();
    ASSERT_NE(cam, nullptr);

    // The route's segments in front of the camera (cut at the near plane), projected,
    // with the ribbon's half width at each end.
    const float halfWorld = std::max(line->startWidth(), line->endWidth()) * line->widthMultiplier() * 0.5f *
                            render::LineStyle::kOutlineWidth;
    const float pixelsPerUnitAt1 = kHeight / (2.0f * std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad));
    const float nearest = cam->nearClipPlane() * 1.01f;
    auto onScreen = [&](Vector3 world) {
        Vector3 vp = cam->WorldToViewportPoint(world);
        return ScreenCorner{{vp.x * kWidth, kHeight - vp.y * kHeight}, halfWorld * pixelsPerUnitAt1 / vp.z + kMargin};
    };
    std::vector<std::pair<ScreenCorner, ScreenCorner>> segments;
    std::vector<ScreenCorner> corners;
    for (int i = 0; i < line->positionCount(); ++i) {
        Vector3 a = line->WorldPosition(i);
        float za = cam->WorldToViewportPoint(a).z;
        if (za > nearest) corners.push_back(onScreen(a));
        if (i + 1 == line->positionCount()) break;
        Vector3 b = line->WorldPosition(i + 1);
        float zb = cam->WorldToViewportPoint(b).z;
        if (za <= nearest && zb <= nearest) continue;
        const Vector3 cut = Vector3::LerpUnclamped(a, b, (nearest - za) / (zb - za));
        if (za < nearest) a = cut;
        if (zb < nearest) b = cut;
        segments.push_back({onScreen(a), onScreen(b)});
    }
    ASSERT_FALSE(segments.empty()) << "the route runs in front of the camera";

    // Every pixel of the line's own colour (blended over its outline) lies along them.
    const Color lineColour = render::LineStyle::Blended(line->startColor());
    int routePixels = 0, offRoute = 0;
    const int want[3] = {static_cast<int>(std::lround(lineColour.r * 255)), static_cast<int>(std::lround(lineColour.g * 255)),
                         static_cast<int>(std::lround(lineColour.b * 255))};
    std::vector<bool> cornerSeen(corners.size(), false);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* px = picture.At(x, y);
            if (std::abs(px[0] - want[0]) > 4 || std::abs(px[1] - want[1]) > 4 || std::abs(px[2] - want[2]) > 4) continue;
            ++routePixels;
            Vector2 p{x + 0.5f, y + 0.5f};
            bool along = false;
            for (size_t i = 0; i < segments.size() && !along; ++i)
                along = DistanceToSegment(p, segments[i].first.at, segments[i].second.at) <=
                        std::max(segments[i].first.reach, segments[i].second.reach);
            offRoute += along ? 0 : 1;
            for (size_t i = 0; i < corners.size(); ++i)
                if (Vector2::Distance(p, corners[i].at) <= corners[i].reach) cornerSeen[i] = true;
        }
    EXPECT_GT(routePixels, 500);
    EXPECT_LE(offRoute, routePixels / 100) << offRoute << " of " << routePixels << " route pixels lie off the route";
    int shown = 0, seen = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 at = corners[i].at;
        if (at.x < 0 || at.y < 0 || at.x >= kWidth || at.y >= kHeight) continue;
        ++shown;
        seen += cornerSeen[i] ? 1 : 0;
    }
    EXPECT_GE(seen, 1) << shown << " corners on screen";
}

}  // namespace
}  // namespace fh
