/*
 * Drives the web-throwing components through real frames and checks when a web is made, where it
 * points and what the thrower does meanwhile. The fixture builds the scene and gives the thrower a
 * prefab whose build callback records each web, so the tests read results from those records and
 * from the component's own fields. A test holds or releases the "web" button, lets frames pass,
 * then compares. Components are filled in before their first frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixture.h"
#include "world/WebThrow.h"
#include "world/WebThrowSpider.h"

namespace fh::test {
namespace {

// A character on flat ground with a camera behind it, looking past its back at
// the ground 15 m ahead; every web made is written down with its time.
class WebThrowTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground(400);
        character = At("Character", {0, 0.01f, 0});
        AddBox(character, {0.6f, 1.8f, 0.4f})->set_center({0, 0.9f, 0});
        body = Body(character, 70);
        // Without gravity the body keeps its height, so the throw point and the expected aim stay
        // put however long a test runs.
        body->set_useGravity(false);
        GameObject* hand = Create("ThrowPoint", character->transform());
        hand->transform()->set_localPosition({0.3f, 1.4f, 0.5f});
        throwPoint = hand->transform();
        GameObject* lens = At("AimCamera", {0, 2, -5});
        // The view drops 0.5 m over the 5 m to the character, so from a height of 2 m it meets the
        // ground after 20 m, at z = 15.
        lens->transform()->LookAt({0, 1.5f, 0});
        camera = lens->AddComponent<Camera>();
        web = character->AddComponent<WebThrow>();
        Fill(*web);
    }
    // Taking the base class lets the same wiring serve both WebThrow and WebThrowSpider.
    void Fill(WebThrowBase& w) {
        w.webThrowPoint = throwPoint;
        w.rigidbody = body;
        w.camera = camera;
        // The callback captures the fixture and appends to both lists together, so times[i]
        // belongs to webs[i].
        w.webTemplate = Prefab("Web", [this](GameObject& root) {
            webs.push_back(&root);
            times.push_back(Time::time());
        });
    }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    Vector3 Facing() const { return character->transform()->forward(); }
    Ray Aim() const { return camera->ViewportPointToRay({0.5f, 0.5f, 0}); }
    // Drops the height and rescales to length 1, which makes a sloping aim comparable with a
    // facing on the ground.
    static Vector3 Flat(Vector3 v) { return Vector3{v.x, 0, v.z}.normalized(); }

    GameObject* character = nullptr;
    Rigidbody* body = nullptr;
    Transform* throwPoint = nullptr;
    Camera* camera = nullptr;
    WebThrow* web = nullptr;
    std::vector<GameObject*> webs;
    std::vector<float> times;
};

TEST_F(WebThrowTest, HeldForThreeAndAHalfSecondsItThrowsFourWebsOneASecond) {
    Step();
    input().PressButton("web");
    Step();
    const float start = Time::time();
    // Cleared just before the hold so that the lines counted below come from these 3.5 seconds.
    engine().log().ClearCaptured();
    Advance(3.5);
    input().ReleaseButton("web");
    ASSERT_EQ(webs.size(), 4u);
    for (size_t i = 0; i < times.size(); ++i) {
        // The cool-down ends a second after the throw, and the next frame throws.
        EXPECT_GE(times[i] - start, static_cast<float>(i) - 1e-4f) << i;
        // Each cool-down may end up to one frame late and the delays add up: at 60 frames a second
        // the fourth web, i = 3, may come 3 + 3/60 = 3.05 s after the start, plus a millisecond
        // for rounding.
        EXPECT_LE(times[i] - start, static_cast<float>(i) * (1 + 1.0f / 60) + 1e-3f) << i;
    }
    const auto lines = LogLines();
    // One line per held frame gives 3.5 * 60 = 210, with one frame of slack.
    EXPECT_GE(std::count(lines.begin(), lines.end(), "Input trigger................."), 3.5 * 60 - 1);
    EXPECT_TRUE(web->isActive) << "only the animation's finish clears it";

    // Let go, it throws nothing; held again after the cool-down, at once.
    Advance(1.5);
    EXPECT_EQ(webs.size(), 4u);
    EXPECT_TRUE(web->canThrow);
    input().PressButton("web");
    Step(2);
    EXPECT_EQ(webs.size(), 5u);
}

TEST_F(WebThrowTest, TheWebGoesFromTheThrowPointToTheFirstThingAheadNotTheThrowersOwnBack) {
    // The body must be moving beforehand, or the check for zero velocity below would prove
    // nothing.
    body->set_velocity({2, 0, 1});
    input().PressButton("web");
    Step(2);
    ASSERT_EQ(webs.size(), 1u);
    // The camera's centre ray passes through the character and meets the ground 15 m ahead.
    EXPECT_NEAR(web->point.y, 0, 0.01f);
    EXPECT_NEAR(web->point.z, 15, 0.05f);
    EXPECT_EQ(body->velocity(), Vector3::zero()) << "the throw stops the character";
    GameObject* w = webs[0];
    EXPECT_LT(Vector3::Distance(w->transform()->position(), throwPoint->position()), 1e-4f);
    const Vector3 towards = (web->point - throwPoint->position()).normalized();
    // A dot product of 0.9999 allows an error of about 0.8 degrees.
    EXPECT_GT(Vector3::Dot(w->transform()->forward(), towards), 0.9999f);
}

TEST_F(WebThrowTest, AimedAtTheOpenSkyTheAimIsTheRayAtMaxDistance) {
    camera->transform()->LookAt({0, 8, 10});  // over everything
    input().PressButton("web");
    Step(2);
    const Ray ray = Aim();
    EXPECT_LT(Vector3::Distance(web->point, ray.GetPoint(40)), 1e-3f);
    // A wall inside the reach is where the web goes; a shorter reach falls short of it.
    Wall("Wall", {0, 5, 30.5f}, {40, 40, 1});
    // The wall was placed without a frame in between, so its pose is pushed to the physics before
    // the ray is cast. Its near face is at 30.5 - 0.5 = 30, about 37.7 m along the ray: inside 40,
    // beyond 20.
    Physics::SyncTransforms();
    EXPECT_NEAR(web->AimPoint(ray).z, 30, 1e-3f);
    web->maxDistance = 20;
    EXPECT_LT(Vector3::Distance(web->AimPoint(ray), ray.GetPoint(20)), 1e-3f);
}

TEST_F(WebThrowTest, WhileHeldTheCharacterFacesTheAimOnTheGroundBetweenThrowsToo) {
    input().PressButton("web");
    Step(2);
    ASSERT_EQ(webs.size(), 1u);
    EXPECT_LT(Vector3::Distance(Facing(), Flat(Aim().direction)), 1e-4f);
    // Half a second on, no throw is due, and the camera swings to the right.
    Advance(0.5);
    camera->transform()->set_position({-5, 2, 0});
    camera->transform()->LookAt({0, 1.5f, 3});
    Step();
    EXPECT_EQ(webs.size(), 1u);
    EXPECT_LT(Vector3::Distance(Facing(), Flat(Aim().direction)), 1e-4f);
    EXPECT_NEAR(Facing().y, 0, 1e-6f);
    // Let go, the facing stays where it is.
    input().ReleaseButton("web");
    Step();
    const Vector3 kept = Facing();
    // This turns the view almost right round, so a facing that still followed the camera would
    // clearly change.
    camera->transform()->LookAt({0, 1.5f, -20});
    Step(3);
    EXPECT_LT(Vector3::Distance(Facing(), kept), 1e-6f);
}

TEST_F(WebThrowTest, TheThrowAnimationsEventsThrowASecondWebAtTheSameSpotAndFinishTheThrow) {
    auto* anim = character->AddComponent<Animator>();
    anim->AddState("Idle");
    anim->AddState("Throw", 0.6f);
    anim->AddEvent("Throw", 0.25f, "ThrowRopeHere");
    anim->AddEvent("Throw", 0.55f, "CustomActionFinish");
    anim->AddTriggerTransition("", "Throw", "Throw");
    input().PressButton("web");
    Step(2);
    // Released before the animation plays, so the second web can only come from its event.
    input().ReleaseButton("web");
    ASSERT_EQ(webs.size(), 1u);
    ASSERT_TRUE(web->isActive);
    EXPECT_EQ(web->anim.get(), anim) << "WebThrow finds its animator when it starts";
    const Vector3 aimed = web->point;
    camera->transform()->LookAt({0, 8, 10});  // the view moves on; the rope goes where the web went
    anim->SetTrigger("Throw");
    // Stops between the events at 0.25 s and 0.55 s: the rope is thrown but the throw is not yet
    // finished. The further 0.3 s passes the second one.
    Advance(0.4);
    ASSERT_EQ(webs.size(), 2u);
    const Vector3 towards = (aimed - throwPoint->position()).normalized();
    EXPECT_GT(Vector3::Dot(webs[1]->transform()->forward(), towards), 0.9999f);
    EXPECT_TRUE(web->isActive);
    Advance(0.3);
    EXPECT_FALSE(web->isActive);
}

TEST_F(WebThrowTest, WithoutAWebTemplateOrACameraItSaysSoOnceNamingTheCharacterAndThrowsNothing) {
    // Copied before the component is destroyed, because the recording template is needed again
    // further down.
    const Prefab webTemplate = web->webTemplate;
    Object::Destroy(web);
    GameObject* other = Create("Spider", character->transform());
    other->AddComponent<Animator>();
    auto* spider = other->AddComponent<WebThrowSpider>();
    Fill(*spider);
    spider->webTemplate = Prefab();
    Step();
    input().PressButton("web");
    // Long enough for several throws to fall due, so a single message shows that the error is not
    // repeated.
    Advance(2.5);
    EXPECT_TRUE(webs.empty());
    int said = 0;
    for (const auto& r : engine().log().Captured())
        said += r.level == LogLevel::Error && r.text == "Character/Spider: the web throw has no web template: no web is thrown";
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(spider->isActive);
    EXPECT_NEAR(spider->point.z, 15, 0.05f) << "the aim is still taken";
    EXPECT_EQ(spider->anim.get(), nullptr) << "the spider's starts without looking up an animator";

    // Without a throw point the webs start at the character's own place.
    spider->webTemplate = webTemplate;
    spider->webThrowPoint = nullptr;
    // The button is still held from above, so one cool-down's length is enough for a throw with
    // the restored template.
    Advance(1);
    ASSERT_FALSE(webs.empty());
    EXPECT_LT(Vector3::Distance(webs.back()->transform()->position(), other->transform()->position()), 1e-4f);
    EXPECT_TRUE(LoggedError("Character/Spider: the web throw has no throw point"));

    spider->camera = nullptr;
    const size_t thrown = webs.size();
    Advance(1.5);
    EXPECT_EQ(webs.size(), thrown);
    EXPECT_TRUE(LoggedError("Character/Spider: the web throw has no camera to aim with: no web is thrown"));
}

}  // namespace
}  // namespace fh::test
