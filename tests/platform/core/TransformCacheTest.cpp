#include <gtest/gtest.h>

#include <vector>

#include "HeadlessFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TransformWatcher.h"

using namespace fh;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectSameTurn(Quaternion a, Quaternion b) { EXPECT_LT(Quaternion::Angle(a, b), 0.01f); }

// Counts what it is told, and acknowledges only when asked to.
struct CountingWatcher final : TransformWatcher {
    int told = 0;
    int layers = 0;
    void OnTransformChanged() override { ++told; }
    void OnLayerChanged() override { ++layers; }
};

// Parent P at (10,0,0) turned 90 degrees about y, child C one metre ahead of it,
// grandchild G one metre ahead of C; every world value read once so it is cached.
class TransformCacheTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        p = Create("P")->transform();
        p->set_position({10, 0, 0});
        p->set_rotation(Quaternion::Euler(0, 90, 0));
        c = Create("C", p)->transform();
        c->set_localPosition({0, 0, 1});
        g = Create("G", c)->transform();
        g->set_localPosition({0, 0, 1});
        ReadAll();
    }
    void ReadAll() {
        for (Transform* t : {p, c, g}) {
            (void)t->position();
            (void)t->rotation();
            (void)t->lossyScale();
            (void)t->version();
        }
    }
    Transform* p = nullptr;
    Transform* c = nullptr;
    Transform* g = nullptr;
};

TEST_F(TransformCacheTest, EveryKindOfParentChangeReachesACachedGrandchild) {
    ExpectNear(g->position(), {12, 0, 0});
    struct Case {
        const char* what;
        void (*change)(Transform&);
        Vector3 grandchild;  // world position of G afterwards
        Vector3 forward;     // world forward of G afterwards
        Vector3 scale;       // lossy scale of G afterwards
    };
    const Case cases[] = {
        {"position", [](Transform& t) { t.set_position({0, 5, 0}); }, {2, 5, 0}, {1, 0, 0}, {1, 1, 1}},
        {"local position", [](Transform& t) { t.set_localPosition({0, 0, 0}); }, {2, 0, 0}, {1, 0, 0}, {1, 1, 1}},
        {"rotation", [](Transform& t) { t.set_rotation(Quaternion::identity()); }, {10, 0, 2}, {0, 0, 1}, {1, 1, 1}},
        {"scale", [](Transform& t) { t.set_localScale({3, 3, 3}); }, {16, 0, 0}, {1, 0, 0}, {3, 3, 3}},
        {"translate", [](Transform& t) { t.Translate({0, 1, 0}, Space::World); }, {12, 1, 0}, {1, 0, 0}, {1, 1, 1}},
        {"rotate", [](Transform& t) { t.Rotate({0, 90, 0}); }, {10, 0, -2}, {0, 0, -1}, {1, 1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        p->set_localScale({1, 1, 1});
        p->SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
        ReadAll();
        const uint64_t before = g->version();
        k.change(*p);
        EXPECT_NE(g->version(), before);
        ExpectNear(g->position(), k.grandchild);
        ExpectNear(g->forward(), k.forward);
        ExpectNear(g->lossyScale(), k.scale);
        ExpectNear(g->TransformPoint({0, 0, 0}), k.grandchild);
        // The child between them is refreshed too, whichever is read first.
        ExpectNear(c->position(), (p->position() + k.grandchild) * 0.5f);
    }
}

TEST_F(TransformCacheTest, AChangeOfTheMiddleTransformLeavesTheParentAndMovesTheGrandchild) {
    c->set_localPosition({0, 0, 3});
    ExpectNear(p->position(), {10, 0, 0});
    ExpectNear(g->position(), {14, 0, 0});
    // Two changes in a row with no read between them: both arrive.
    c->set_localPosition({0, 0, 0});
    p->set_position({0, 0, 0});
    ExpectNear(g->position(), {1, 0, 0});
}

TEST_F(TransformCacheTest, ReparentingRefreshesTheCachedSubtree) {
    Transform* q = Create("Q")->transform();
    q->set_position({0, 100, 0});
    (void)q->position();

    // Keeping the world placement: the same place now, and it follows Q from here.
    c->SetParent(q, true);
    ExpectNear(c->position(), {11, 0, 0});
    ExpectNear(g->position(), {12, 0, 0});
    q->set_position({0, 0, 0});
    ExpectNear(g->position(), {12, -100, 0});
    p->set_position({50, 50, 50});  // the old parent no longer moves it
    ExpectNear(g->position(), {12, -100, 0});

    // Keeping the local values: the grandchild lands relative to the new parent.
    c->SetParent(p, false);
    ExpectSameTurn(c->rotation(), p->rotation() * c->localRotation());
    ExpectNear(g->position(), p->TransformPoint(c->localPosition() + c->localRotation() * Vector3{0, 0, 1}));

    // To the top: world values are the local ones.
    g->SetParent(nullptr, false);
    ExpectNear(g->position(), {0, 0, 1});
}

TEST_F(TransformCacheTest, AWatcherIsToldOnceUntilItAcknowledges) {
    CountingWatcher w;
    w.Watch(g);
    p->set_position({1, 2, 3});
    p->set_position({4, 5, 6});
    g->set_localPosition({0, 1, 0});
    EXPECT_EQ(w.told, 1);
    EXPECT_TRUE(w.changed());
    w.Acknowledge();
    EXPECT_FALSE(w.changed());
    c->set_localRotation(Quaternion::Euler(0, 10, 0));
    EXPECT_EQ(w.told, 2);
}

TEST_F(TransformCacheTest, AWatcherIsToldOfAnyAncestorAfterAcknowledgingWithoutAnyRead) {
    // Nothing reads a world value between the changes: only the watcher's own
    // acknowledgement may open the way again, from every transform above it.
    CountingWatcher w;
    w.Watch(g);
    p->set_position({0, 0, 0});
    EXPECT_EQ(w.told, 1);
    w.Acknowledge();
    p->set_position({1, 0, 0});
    EXPECT_EQ(w.told, 2);
    w.Acknowledge();
    c->set_localPosition({0, 0, 2});
    EXPECT_EQ(w.told, 3);
    w.Acknowledge();
    g->set_localScale({2, 2, 2});
    EXPECT_EQ(w.told, 4);
}

TEST_F(TransformCacheTest, WatchersOfSiblingsAndOfOneTransformAreEachTold) {
    Transform* sibling = Create("S", c)->transform();
    CountingWatcher onG, alsoOnG, onSibling;
    onG.Watch(g);
    alsoOnG.Watch(g);
    onSibling.Watch(sibling);
    p->set_position({0, 1, 0});
    EXPECT_EQ(onG.told, 1);
    EXPECT_EQ(alsoOnG.told, 1);
    EXPECT_EQ(onSibling.told, 1);
    // One acknowledges; a later change reaches it and leaves the others as they are.
    onG.Acknowledge();
    p->set_position({0, 2, 0});
    EXPECT_EQ(onG.told, 2);
    EXPECT_EQ(alsoOnG.told, 1);
    EXPECT_EQ(onSibling.told, 1);
    onSibling.Acknowledge();
    p->set_position({0, 3, 0});
    EXPECT_EQ(onSibling.told, 2);
    // Reparenting under a transform that does not move is a change too.
    onSibling.Acknowledge();
    sibling->SetParent(nullptr);
    EXPECT_EQ(onSibling.told, 3);
}

TEST_F(TransformCacheTest, ALayerChangeTellsOnlyTheObjectsOwnWatchers) {
    CountingWatcher onC, onG;
    onC.Watch(c);
    onG.Watch(g);
    c->gameObject()->set_layer(5);
    c->gameObject()->set_layer(5);  // unchanged: nothing to tell
    EXPECT_EQ(onC.layers, 1);
    EXPECT_EQ(onG.layers, 0);
    EXPECT_EQ(onC.told, 0);
}

TEST_F(TransformCacheTest, AWatcherOutlivingItsObjectIsLetGo) {
    CountingWatcher w;
    w.Watch(g);
    ASSERT_EQ(w.watched(), g);
    Object::Destroy(p->gameObject());
    Step();
    // The transform is gone: the watcher holds nothing (and its end touches nothing).
    EXPECT_EQ(w.watched(), nullptr);
    Transform* other = Create("Other")->transform();
    w.Watch(other);
    other->set_position({1, 0, 0});
    EXPECT_EQ(w.told, 1);
}

// Moves the parent in FixedUpdate; reads the grandchild in Update of the same frame.
struct Mover final : Behaviour {
    Transform* target = nullptr;
    float x = 0;
    void FixedUpdate() override { target->set_position({x += 1, 0, 0}); }
};
struct Reader final : Behaviour {
    Transform* target = nullptr;
    std::vector<Vector3> seen;
    void Update() override { seen.push_back(target->position()); }
};

TEST_F(TransformCacheTest, AMoveInFixedUpdateIsSeenInUpdate) {
    p->set_rotation(Quaternion::identity());
    auto* mover = Create("Mover")->AddComponent<Mover>();
    mover->target = p;
    auto* reader = Create("Reader")->AddComponent<Reader>();
    reader->target = g;
    StepPhysics(3);
    ASSERT_EQ(reader->seen.size(), 3u);
    for (size_t i = 0; i < 3; ++i) ExpectNear(reader->seen[i], {static_cast<float>(i + 1), 0, 2});
}

}  // namespace
