// The front-end drawing a small scene of its own: a camera's render texture shown
// by a raw image of the same name, and meshes freed on the GPU once they die.
#include "HeadlessFixture.h"
#include "WindowTestSupport.h"
#include "platform/core/Mesh.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/services/ads/AdPicture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "render/FrontEnd.h"

namespace fh {
namespace {

// Adds a real 640 x 360 window to the headless engine, so a test builds a scene through the
// fixture and reads back the pixels drawn from it.
class FrontEndDraw : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        render::FrontEndOptions options;
        options.window = {640, 360, false, "test"};
        std::string error;
        render::WindowFailure failure;
        ASSERT_TRUE(front.Open(options, error, failure)) << error;
    }
    void TearDown() override {
        // Closed while the engine still exists, the reverse of the order in SetUp.
        front.Close();
        HeadlessFixture::TearDown();
    }
    // Steps the engine once, draws that state and reads it back, so front.stats() afterwards
    // describes this draw.
    render::Picture Frame() {
        Step();
        front.Draw(engine());
        render::Picture p;
        // EXPECT, because the ASSERT macros return without a value and can't be used in a function
        // that returns a picture.
        EXPECT_TRUE(front.ReadFrame(p));
        return p;
    }
    render::FrontEnd front;
};

TEST_F(FrontEndDraw, ARenderTextureShowsWhereItsRawImageIs) {
    GameObject* view = Create("View");
    view->transform()->set_position({0, 0, -10});
    view->AddComponent<Camera>()->set_backgroundColor({0, 0, 1, 1});  // the window: blue
    GameObject* map = Create("MapCam");
    map->transform()->set_position({100, 0, -10});
    auto* mapCam = map->AddComponent<Camera>();
    mapCam->set_backgroundColor({1, 0, 0, 1});  // its texture: red
    mapCam->set_targetTexture("map", 64, 64);
    GameObject* canvas = Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* picture = Create("Picture", canvas->transform());
    auto* rt = picture->AddComponent<RectTransform>();
    // Anchors and pivot at zero pin the image to the canvas's bottom left corner, so its size
    // alone sets the rectangle.
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta({200, 200});  // canvas units: half the 640 x 360 screen's scale
    picture->AddComponent<RawImage>()->set_texture("map");
    render::Picture p = Frame();
    ASSERT_EQ(p.width, 640);
    auto rect = UiLayout::ScreenRect(*picture);
    ASSERT_TRUE(rect);
    // Matching equals total only if every pixel in the rectangle is red, so a gap or a blue edge
    // fails.
    EXPECT_EQ(test::PixelsNear(p, *rect, {1, 0, 0, 1}, 2).matching, test::PixelsNear(p, *rect, {1, 0, 0, 1}, 2).total);
    // Starts 10 pixels to the right of the image, where the window camera's blue must be untouched
    // by the texture.
    Rect beside{rect->x + rect->width + 10, rect->y, 100, rect->height};
    EXPECT_EQ(test::PixelsNear(p, beside, {0, 0, 1, 1}, 2).matching, test::PixelsNear(p, beside, {0, 0, 1, 1}, 2).total);
    // Both cameras are counted, the one drawing into the texture as well as the one drawing into
    // the window.
    EXPECT_EQ(front.stats().cameras, 2);
}

TEST_F(FrontEndDraw, ANativeAdPictureShowsAsTheNetworkDrawsIt) {
    Create("View")->AddComponent<Camera>()->set_backgroundColor({0, 0, 1, 1});
    GameObject* canvas = Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* icon = Create("Icon", canvas->transform());
    auto* rt = icon->AddComponent<RectTransform>();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_sizeDelta({200, 200});
    icon->AddComponent<RawImage>()->set_texture("ad:icon");
    render::Picture p = Frame();
    auto rect = UiLayout::ScreenRect(*icon);
    ASSERT_TRUE(rect);
    const AdPicture drawn = AdPicture::Generate("icon", 64, 64, "icon");
    // Byte offset of the pixel at row 32, column 32 of a 64 pixel wide picture with four bytes per
    // pixel: (2048 + 32) * 4 = 8320, its red byte.
    const std::size_t middle = (32 * 64 + 32) * 4;
    const Color fill{drawn.rgba[middle] / 255.0f, drawn.rgba[middle + 1] / 255.0f, drawn.rgba[middle + 2] / 255.0f, 1};
    // Only the middle half in each direction is compared, from 25% to 75%, which keeps the
    // picture's borders out of the check.
    const Rect inside{rect->x + rect->width * 0.25f, rect->y + rect->height * 0.25f, rect->width * 0.5f, rect->height * 0.5f};
    auto near = test::PixelsNear(p, inside, fill, 3);
    EXPECT_EQ(near.matching, near.total);
    // An empty rectangle would satisfy the equality above with 0 == 0.
    EXPECT_GT(near.total, 0);
}

TEST_F(FrontEndDraw, AMeshIsUploadedOnceForAllItsRenderersAndFreedWhenItDies) {
    Create("View")->AddComponent<Camera>();
    auto shared = Mesh::Box({1, 1, 1});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = Create("Box");
        // Places the boxes at x = -4, -2, 0, 2 and 4, in a row centred ahead of the camera.
        go->transform()->set_position({static_cast<float>(i) * 2 - 4, 0, 10});
        go->AddComponent<Renderer>()->set_mesh(shared);
        boxes.push_back(go);
    }
    // Without this the test's own reference would keep the mesh alive after the boxes are
    // destroyed, and the last check could not pass.
    shared.reset();  // the renderers hold it now
    Frame();
    EXPECT_EQ(front.stats().uploads, 1);
    EXPECT_EQ(front.meshesOnGpu(), 1u);
    // One instanced call each for the sun's shadow and for the view.
    EXPECT_EQ(front.stats().drawCalls, 2);
    // Five boxes, counted once in the shadow pass and once in the view.
    EXPECT_EQ(front.stats().instances, 10);
    Frame();
    // The count is per frame, so zero means the second frame reused the mesh already on the GPU.
    EXPECT_EQ(front.stats().uploads, 0);
    for (GameObject* go : boxes) Object::Destroy(go);
    // Freeing may lag behind the destruction; the test allows 61 frames, just over a second of
    // engine time.
    for (int i = 0; i < 61; ++i) Frame();
    EXPECT_EQ(front.meshesOnGpu(), 0u);
}

}  // namespace
}  // namespace fh
