// The open world of the level: its navmesh's size, a route searched right across
// the map (the farm yard to the city's far corner) through the adapter beside raw
// Detour on the same mesh, and what loading the world costs, from its baked
// navmesh file and with a fresh bake. Peak RSS is reported after every run.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "app/autoplay/AutoDriver.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "content/level/LevelScene.h"
#include "content/level/LevelWorld.h"
#include "content/level/WorldBuilder.h"
#include "level/GameManager.h"
#include "level/QuestManager.h"
#include "navigation/mapPathCreator.h"
#include "platform/boot/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "world/CarArtificialIntelligence.h"
#include "world/EnemyAI.h"
#include "world/EnemyHealth.h"
#include "world/EnemyRespawner.h"
#include "world/HumanAI.h"
#include "world/CharacterNavigationController.h"
#include "world/WayPoint.h"
#include "world/WayPointNavigator.h"

namespace {

using namespace fh;
using content::level::LevelWorld;
using Clock = std::chrono::steady_clock;

// The city's north-east corner junction: the farthest road from the farm.
constexpr Vector3 kFarCorner{900.0f, 0.06f, 500.0f};

struct World {
    std::unique_ptr<Engine> engine;
    NavMesh* nav = nullptr;
    LevelWorld places;
    std::filesystem::path bakedFile;
};

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "level_bench: %s\n", what);
    std::exit(1);
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Resident now: the peak includes the bake's working memory, which is freed.
double RssMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void LoadLevel(World& w) {
    w.places = LevelWorld();
    w.engine->LoadSceneNow(scenes::kLevel);
    Check(w.nav->hasNavMesh(), "the level has no navmesh");
}

// Adapter and raw side in alternating rounds, so the machine's load falls on both.
class Pair {
public:
    template <class A, class R>
    void Round(A&& adapter, R&& raw) {
        first_ = !first_;
        if (first_) {
            Time(adapter_, adapter);
            Time(raw_, raw);
        } else {
            Time(raw_, raw);
            Time(adapter_, adapter);
        }
        ++calls_;
    }
    void Report(benchmark::State& state) const {
        double calls = static_cast<double>(calls_ > 0 ? calls_ : 1);
        state.counters["adapter_us"] = adapter_ / calls * 1e6;
        state.counters["raw_us"] = raw_ / calls * 1e6;
        state.counters["ratio"] = raw_ > 0 ? adapter_ / raw_ : 0;
    }

private:
    template <class F>
    static void Time(double& total, F& f) {
        auto t0 = Clock::now();
        f();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    bool first_ = false;
    long long calls_ = 0;
    double adapter_ = 0, raw_ = 0;
};

// Raw Detour: nearest polygons of both ends, the polygon corridor, the corners.
struct RawQuery {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    std::vector<dtPolyRef> polys;
    std::vector<float> straight;
    std::vector<unsigned char> flags;
    float extents[3];
    RawQuery(const NavMeshData& data, const NavMeshSettings& s)
        : polys(static_cast<size_t>(s.maxPathPolygons)), straight(static_cast<size_t>(s.maxPathPolygons + 2) * 3),
          flags(static_cast<size_t>(s.maxPathPolygons + 2)), extents{s.queryExtents.x, s.queryExtents.y, s.queryExtents.z} {
        query->init(data.mesh(), s.maxSearchNodes);
        filter.setIncludeFlags(data.FlagsForMask(NavMesh::AllAreas));
    }
    ~RawQuery() { dtFreeNavMeshQuery(query); }
    RawQuery(const RawQuery&) = delete;
    RawQuery& operator=(const RawQuery&) = delete;

    dtPolyRef Nearest(Vector3 p, float* out) const {
        const float pos[3] = {p.x, p.y, p.z};
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, extents, &filter, &ref, out);
        return ref;
    }
    int Path(dtPolyRef s, dtPolyRef e, const float* sp, const float* ep, int& visitedPolys) {
        int n = 0, corners = 0;
        query->findPath(s, e, sp, ep, &filter, polys.data(), &n, static_cast<int>(polys.size()));
        visitedPolys = n;
        query->findStraightPath(sp, ep, polys.data(), n, straight.data(), flags.data(), nullptr, &corners,
                                static_cast<int>(flags.size()));
        return corners;
    }
};

enum class RawMode { LookUpEnds, EndsKnown };

// The route line's query: every frame afresh, from the player to the target.
void AcrossTheMap(benchmark::State& state, World& w, RawMode mode) {
    content::level::Anchor yard;
    Check(w.places.Find("farm_yard", yard), "no farm_yard");
    const NavMeshData& data = *w.nav->data();
    RawQuery raw(data, w.nav->settings());
    float sp[3], ep[3];
    const dtPolyRef s = raw.Nearest(yard.position, sp), e = raw.Nearest(kFarCorner, ep);
    Check(s && e, "the route's ends are off the navmesh");
    NavMeshPath path;
    int rawCorners = 0, corridor = 0;
    auto adapter = [&] { benchmark::DoNotOptimize(NavMesh::CalculatePath(yard.position, kFarCorner, NavMesh::AllAreas, path)); };
    auto rawSide = [&] {
        if (mode == RawMode::EndsKnown) {
            rawCorners = raw.Path(s, e, sp, ep, corridor);
            return;
        }
        float a[3], b[3];
        dtPolyRef s0 = raw.Nearest(yard.position, a), e0 = raw.Nearest(kFarCorner, b);
        rawCorners = raw.Path(s0, e0, a, b, corridor);
    };
    Pair pair;
    for (auto _ : state) pair.Round(adapter, rawSide);
    Check(path.status == NavMeshPathStatus::PathComplete, "the route across the map is not complete");
    Check(rawCorners == static_cast<int>(path.corners.size()), "the raw and the adapter routes differ");
    pair.Report(state);
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["corridor_polys"] = corridor;
    state.counters["route_m"] = path.Length();
    state.counters["polys"] = data.polygonCount();
    state.counters["tiles"] = data.tileCount();
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// The whole level world: table, layout, objects, colliders, and the navmesh
// read from its file or baked afresh.
void Load(benchmark::State& state, World& w, bool fresh) {
    double builtMs = 0;
    for (auto _ : state) {
        std::error_code ec;
        if (fresh) std::filesystem::remove(w.bakedFile, ec);
        auto t0 = Clock::now();
        LoadLevel(w);
        builtMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    state.counters["load_ms"] = builtMs / static_cast<double>(state.iterations());
    state.counters["polys"] = w.nav->data()->polygonCount();
    state.counters["rss_mb"] = RssMb();
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// The world without its navmesh: what the scene build itself costs.
void BuildOnly(benchmark::State& state, World& w) {
    for (auto _ : state) {
        Scene& scene = w.engine->CreateEmptyScene("WorldOnly");
        LevelWorld places;
        Check(content::level::WorldBuilder(*w.engine).Build(places), "the world did not build");
        benchmark::DoNotOptimize(scene.objects().size());
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}


// ---- one frame of the level scene, the truck driving its route ----------------------
// Adapter: the engine's frame (physics steps, the route line's search, every
// component's update), then the built-in driver's tick on the quest's truck.
// Raw: the same world's static surfaces as one Bullet triangle mesh, a raycast
// vehicle built like the level's truck and fed the adapter's inputs, the quest's
// target volumes as ghost objects, the traffic cars and the pavements' walkers as
// kinematic boxes on their lanes, the roused enemies and the plaza's civilians as
// DetourCrowd agents with their bodies and range volumes, and per frame the route
// line's ground ray and a Detour search from under the raw truck to the same end.

// A quest that opens on the level-start panel (the first ones open with the tour and a phone call).
constexpr int kBenchQuest = 2;
constexpr int kFrameBlock = 8;
// 1280 frames: 21 s from the start to the pick-up's volume, all of it driving. Past
// that the game freezes the truck at the target and moves it, which the raw side
// (inputs replayed, no game) cannot follow, and the two would part.
constexpr int kFrameBlocks = 160;

// What the raw side takes from the adapter's frame.
struct FrameInput {
    float throttle = 0, steer = 0, brake = 0;
    bool handbrake = false, frozen = false;
    int steps = 0;  // fixed steps the engine ran in the frame
    float dt = 0;   // the frame's time
    bool hasEnd = false;
    Vector3 end;
    Vector3 at;  // the adapter truck's position after the frame
};

// Enters and exits of the truck in the quest's target volumes, as the truck's object hears them.
struct VolumeTally final : Component {
    std::vector<const GameObject*> volumes;
    long events = 0;
    bool Counts(Collider& other) const {
        return std::find(volumes.begin(), volumes.end(), other.gameObject()) != volumes.end();
    }
    void OnTriggerEnter(Collider& other) override { events += Counts(other); }
    void OnTriggerExit(Collider& other) override { events += Counts(other); }
};

struct AdapterLevel {
    explicit AdapterLevel(Engine& e) : engine(e) {}
    Engine& engine;
    GameObject* player = nullptr;
    VehicleController* truck = nullptr;
    Rigidbody* body = nullptr;
    std::unique_ptr<app::AutoDriver> driver;
    VolumeTally* tally = nullptr;
    std::deque<FrameInput> inputs;
    size_t corners = 0;
    long frames = 0;

    void Frame() {
        FrameInput in;
        in.frozen = body->isKinematic();
        const double before = engine.time().fixedTime;
        engine.Step();
        // The driver sets the pad axes between frames and the truck reads them in its
        // physics steps, so what this frame's steps drove with is known after them.
        in.throttle = truck->throttle();
        in.steer = truck->steer();
        in.brake = truck->brake();
        in.handbrake = truck->handbrake();
        in.steps = static_cast<int>(std::lround((engine.time().fixedTime - before) / engine.time().fixedDeltaTime));
        in.dt = engine.time().deltaTime;
        mapPathCreator* line = mapPathCreator::Instance();
        if (line && line->wayPoint) {
            driver->Follow(*line->wayPoint);
            corners = line->wayPoint->size();
        }
        if (GameObject* end = line ? line->endTransform() : nullptr) {
            in.hasEnd = true;
            in.end = end->transform()->position();
        }
        driver->Tick(engine.time().deltaTime);
        in.at = player->transform()->position();
        inputs.push_back(in);
        ++frames;
    }
};

// Same as the adapter's drag: a step of dt keeps 1 / (1 + drag dt) of the velocity.
float RawDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// Wheel rays see only the static surfaces (not the chassis, not the volumes), as the kit's do.
struct GroundRaycaster final : btVehicleRaycaster {
    btDynamicsWorld& world;
    explicit GroundRaycaster(btDynamicsWorld& w) : world(w) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
        world.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
    }
};

// The level's traffic cars on the raw side: the same cars as kinematic boxes in the raw
// world, each frame measured against the truck, turned towards its lane's next point by
// its turn rate and slid forward, or held while the truck is within its stopping distance.
// A car follows its lane through the points' middles and keeps to the lane at junctions.
struct RawTraffic {
    struct Car {
        std::unique_ptr<btRigidBody> body;
        btVector3 at;
        float yaw = 0;  // radians about up, 0 along +z
        float speed = 0, turn = 0, arrive = 0, stopping = 0, sensorAhead = 0;
        int next = -1;  // the lane point driven to
        bool walker = false;
    };
    long walkers = 0;
    std::vector<Vector3> points;  // every lane point the cars use, in a flat table
    std::vector<int> following;   // the lane point after each one (-1: none)
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<Car> cars;
    long held = 0;

    int PointOf(const WayPoint* p, std::vector<const WayPoint*>& seen) {
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == p) return static_cast<int>(i);
        seen.push_back(p);
        points.push_back(p->transform()->position());
        following.push_back(-1);
        return static_cast<int>(seen.size() - 1);
    }
    // Copies every active traffic car of the level and the lanes ahead of it.
    void Copy(btDiscreteDynamicsWorld& world) {
        std::vector<const WayPoint*> seen;
        for (CharacterNavigationController* drive : FindObjectsOfType<CharacterNavigationController>()) {
            auto* navigator = drive->GetComponent<WayPointNavigator>();
            auto* box = drive->GetComponent<BoxCollider>();
            // A car's sensor holds it for the player ahead of it, a walker's brain where it stands.
            auto* sensor = drive->gameObject()->GetComponentInChildren<CarArtificialIntelligence>();
            auto* brain = drive->gameObject()->GetComponentInChildren<HumanAI>();
            if (!navigator || !box || !(sensor || brain) || !navigator->CurrentWayPoint) continue;
            if (!drive->isActiveAndEnabled()) continue;
            Car car;
            car.next = PointOf(navigator->CurrentWayPoint.get(), seen);
            for (int at = car.next; following[static_cast<size_t>(at)] < 0;) {
                const WayPoint* here = seen[static_cast<size_t>(at)];
                const WayPoint* after = here->NextWayPoint.get();
                if (!after) break;
                const int n = PointOf(after, seen);
                following[static_cast<size_t>(at)] = n;
                at = n;
            }
            const Transform& t = *drive->transform();
            const Vector3 f = t.forward();
            car.yaw = std::atan2(f.x, f.z);
            car.at = bt::ToBt(t.position());
            car.speed = drive->MovementSpeed, car.turn = drive->RotationSpeed * SIMD_RADS_PER_DEG;
            car.arrive = drive->StopDistance;
            car.stopping = sensor ? sensor->StoppingDistance : brain->StoppingDistance;
            const Transform* eye = sensor ? sensor->transform() : brain->transform();
            car.sensorAhead = Vector3::Dot(eye->position() - t.position(), f);
            car.walker = brain != nullptr;
            walkers += car.walker;
            const Vector3 half = Vector3::Scale(box->size(), t.lossyScale()) * 0.5f;
            const btVector3 extents(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z));
            shapes.push_back(std::make_unique<btBoxShape>(extents));
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
            car.body = std::make_unique<btRigidBody>(info);
            car.body->setCollisionFlags(car.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        (box->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            car.body->setActivationState(DISABLE_DEACTIVATION);
            Place(car, box->center().y * t.lossyScale().y);
            world.addRigidBody(car.body.get(), btBroadphaseProxy::KinematicFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            cars.push_back(std::move(car));
        }
    }
    static void Place(Car& car, float lift) {
        btTransform pose(btQuaternion(btVector3(0, 1, 0), car.yaw), car.at + btVector3(0, lift, 0));
        car.body->setWorldTransform(pose);
        car.body->setInterpolationWorldTransform(pose);
    }
    void Frame(const btVector3& truck, float dt) {
        for (Car& car : cars) {
            const btVector3 ahead(std::sin(car.yaw), 0, std::cos(car.yaw));
            if ((truck - (car.at + ahead * car.sensorAhead)).length2() < car.stopping * car.stopping) {
                ++held;
                continue;
            }
            if (car.next < 0) continue;
            const Vector3 p = points[static_cast<size_t>(car.next)];
            const btVector3 to(p.x - car.at.x(), 0, p.z - car.at.z());
            if (to.length2() < car.arrive * car.arrive) {
                car.next = following[static_cast<size_t>(car.next)];
                continue;
            }
            float off = std::atan2(to.x(), to.z()) - car.yaw;
            off = std::remainder(off, SIMD_2_PI);
            const float most = car.turn * dt;
            car.yaw += std::clamp(off, -most, most);
            car.at += btVector3(std::sin(car.yaw), 0, std::cos(car.yaw)) * (car.speed * dt);
            Place(car, car.body->getWorldTransform().getOrigin().y() - car.at.y());
        }
    }
};

// The level's crowd on the raw side: every walking agent of the level (the enemies
// chasing the truck, the plaza's civilians) in a DetourCrowd of its own on the same
// mesh with the adapter's agent settings; an enemy asks for the truck's place when the
// truck has moved as far as the enemy's own rule asks again. Each enemy's body is a
// light upright capsule placed where its agent walks, with its range as a sphere
// ghost whose enters and exits of the truck are counted per step.
struct RawCrowd {
    struct Agent {
        int index = -1;
        bool chases = false;
        Vector3 chased;
        bool chasing = false;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btGhostObject> range;
        float lift = 0;
        bool inside = false;
    };
    dtCrowd* crowd = dtAllocCrowd();
    std::vector<Agent> agents;
    std::vector<std::unique_ptr<btConvexShape>> shapes;
    float extents[3] = {2, 4, 2};
    long requests = 0, events = 0, enemies = 0;

    ~RawCrowd() { dtFreeCrowd(crowd); }

    static dtCrowdAgentParams Params(const NavMeshAgent& a) {
        dtCrowdAgentParams p{};
        p.radius = a.radius();
        p.height = a.height();
        p.maxAcceleration = a.acceleration();
        p.maxSpeed = a.isStopped() ? 0.0f : a.speed();
        p.collisionQueryRange = std::max(a.radius(), 0.1f) * 12.0f;
        p.pathOptimizationRange = std::max(a.radius(), 0.1f) * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                        DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        return p;
    }
    bool Request(Agent& agent, Vector3 target) {
        const float pos[3] = {target.x, target.y, target.z};
        float snapped[3];
        dtPolyRef ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(pos, extents, crowd->getFilter(0), &ref, snapped);
        ++requests;
        return ref && crowd->requestMoveTarget(agent.index, ref, snapped);
    }
    void Copy(btDiscreteDynamicsWorld& world, const NavMeshData& data, const NavMeshSettings& settings) {
        Check(crowd->init(128, 2.0f, const_cast<dtNavMesh*>(data.mesh())), "the raw crowd did not start");
        crowd->getEditableFilter(0)->setIncludeFlags(data.FlagsForMask(NavMesh::AllAreas));
        extents[0] = settings.queryExtents.x, extents[1] = settings.queryExtents.y, extents[2] = settings.queryExtents.z;
        for (NavMeshAgent* source : FindObjectsOfType<NavMeshAgent>()) {
            if (!source->isActiveAndEnabled() || !source->isOnNavMesh()) continue;
            Agent agent;
            const Vector3 at = source->transform()->position();
            const float pos[3] = {at.x, at.y, at.z};
            const dtCrowdAgentParams params = Params(*source);
            agent.index = crowd->addAgent(pos, &params);
            if (agent.index < 0) continue;
            auto* brain = source->GetComponent<EnemyAI>();
            agent.chases = brain && brain->isActiveAndEnabled() && !brain->PatrolMode;
            if (!agent.chases && source->hasPath()) {
                agent.chased = source->destination();
                Request(agent, agent.chased);
            }
            AddBody(world, agent, *source);
            enemies += agent.chases;
            agents.push_back(std::move(agent));
        }
    }
    void AddBody(btDiscreteDynamicsWorld& world, Agent& agent, const NavMeshAgent& source) {
        auto* capsule = source.GetComponent<CapsuleCollider>();
        auto* body = source.GetComponent<Rigidbody>();
        if (!capsule || !body) return;
        shapes.push_back(std::make_unique<btCapsuleShape>(capsule->radius(),
                                                          std::max(capsule->height() - 2 * capsule->radius(), 0.0f)));
        btVector3 inertia(0, 0, 0);
        const bool dynamic = !body->isKinematic();
        if (dynamic) shapes.back()->calculateLocalInertia(body->mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(dynamic ? body->mass() : 0, nullptr, shapes.back().get(), inertia);
        agent.body = std::make_unique<btRigidBody>(info);
        agent.body->setLinearFactor(btVector3(1, 0, 1));
        agent.body->setAngularFactor(0);
        agent.body->setDamping(RawDamping(body->drag(), 1.0f / 50.0f), 0);
        if (!dynamic) agent.body->setCollisionFlags(agent.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        agent.body->setActivationState(DISABLE_DEACTIVATION);
        agent.lift = capsule->center().y;
        // As in the level, people do not meet the ground they are walked over.
        world.addRigidBody(agent.body.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        if (!body->useGravity()) agent.body->setGravity(btVector3(0, 0, 0));
        auto* range = source.GetComponent<SphereCollider>();
        if (!range || !range->isTrigger() || !range->enabled()) return;
        shapes.push_back(std::make_unique<btSphereShape>(range->radius()));
        agent.range = std::make_unique<btGhostObject>();
        agent.range->setCollisionShape(shapes.back().get());
        agent.range->setCollisionFlags(agent.range->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(agent.range.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::DefaultFilter);
    }
    void Frame(Vector3 truck, float dt) {
        for (Agent& agent : agents) {
            if (!agent.chases) continue;
            const dtCrowdAgent* a = crowd->getAgent(agent.index);
            const Vector3 at{a->npos[0], a->npos[1], a->npos[2]};
            const float slack = std::max(EnemyAI::kRetarget, EnemyAI::kRetargetShare * Vector3::Distance(truck, at));
            if (agent.chasing && (truck - agent.chased).sqrMagnitude() < slack * slack) continue;
            agent.chasing = Request(agent, truck);
            agent.chased = truck;
        }
        crowd->update(dt, nullptr);
        for (Agent& agent : agents) {
            const dtCrowdAgent* a = crowd->getAgent(agent.index);
            const btVector3 at(a->npos[0], a->npos[1], a->npos[2]);
            if (agent.body) {
                btTransform pose(btQuaternion::getIdentity(), at + btVector3(0, agent.lift, 0));
                agent.body->setWorldTransform(pose);
                agent.body->setInterpolationWorldTransform(pose);
            }
            if (agent.range) agent.range->setWorldTransform(btTransform(btQuaternion::getIdentity(), at + btVector3(0, 1, 0)));
        }
    }
    void Dispatch(btCollisionObject* truck) {
        for (Agent& agent : agents) {
            if (!agent.range) continue;
            bool now = false;
            for (int k = 0; k < agent.range->getNumOverlappingObjects() && !now; ++k)
                now = agent.range->getOverlappingObject(k) == truck;
            if (now != agent.inside) ++events;
            agent.inside = now;
        }
    }
};

struct RawLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> ground;
    std::unique_ptr<btRigidBody> groundObject;  // a body: wheels only stand on bodies
    btCompoundShape chassisShape;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<GroundRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<std::unique_ptr<btGhostObject>> ghosts;
    std::vector<bool> inside;
    RawTraffic traffic;
    RawCrowd people;
    // The adapter truck's tuning, read once (the level does not change it while driving).
    float maxMotor = 0, maxBrake = 0, handbrakeForce = 0, rolling = 0, maxSteer = 0, topSpeed = 0, reverseTop = 0,
          reverseFactor = 0;
    VehicleController::Drive drive = VehicleController::Drive::AllWheels;
    Vector3 com;
    float drag = 0, angularDrag = 0, mass = 0;
    btVector3 inertiaOf{0, 0, 0};
    bool frozen = false;
    std::unique_ptr<RawQuery> query;
    size_t corners = 0;
    long events = 0, frames = 0, skippedColliders = 0;
    // The adapter truck's position at each frame the raw one played, for the drift.
    std::vector<float> apartAt;
    long firstApart = -1;  // the first frame they stood more than 10 cm apart
    bool frozenThen = false;

    RawLevel() {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        world.setForceUpdateAllAabbs(false);
    }
    ~RawLevel() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    void AddTriangles(const Mesh& mesh, const Transform& t, Vector3 offset) {
        if (!mesh.Valid()) return;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            btVector3 v[3];
            for (int k = 0; k < 3; ++k) v[k] = bt::ToBt(t.TransformPoint(mesh.vertices[mesh.indices[i + k]] + offset));
            triangles.addTriangle(v[0], v[1], v[2], false);
        }
    }
    // Every static, solid collider of the built scene, as world-space triangles.
    void AddStaticSurfaces() {
        for (Collider* c : FindObjectsOfType<Collider>()) {
            if (c->isTrigger() || c->attachedRigidbody() || !c->isSimulated()) continue;
            if (auto* m = dynamic_cast<MeshCollider*>(c); m && m->sharedMesh())
                AddTriangles(*m->sharedMesh(), *m->transform(), {});
            else if (auto* b = dynamic_cast<BoxCollider*>(c))
                AddTriangles(*Mesh::Box(b->size()), *b->transform(), b->center());
            else
                ++skippedColliders;
        }
        Check(triangles.getNumTriangles() > 0, "the level has no static surfaces");
        ground = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, ground.get());
        info.m_friction = bt::kFriction;
        groundObject = std::make_unique<btRigidBody>(info);
        world.addRigidBody(groundObject.get(), btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    // The truck as the adapter has it now: its box colliders round its centre of mass, its
    // mass, drag, wheels and tuning, and its pose and velocity.
    void AddTruck(const VehicleController& v, const Rigidbody& rb, PhysicsWorld& physics) {
        const Transform& t = *v.transform();
        com = rb.centerOfMass();
        for (BoxCollider* b : v.gameObject()->GetComponentsInChildren<BoxCollider>()) {
            if (b->isTrigger()) continue;
            const Vector3 centre = t.InverseTransformPoint(b->transform()->TransformPoint(b->center()));
            const Quaternion turn = Quaternion::Inverse(t.rotation()) * b->transform()->rotation();
            const Vector3 s = Vector3::Scale(b->size(), b->transform()->lossyScale()) * 0.5f;
            boxes.push_back(std::make_unique<btBoxShape>(btVector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z))));
            chassisShape.addChildShape(bt::Pose(centre - com, turn), boxes.back().get());
        }
        Check(chassisShape.getNumChildShapes() > 0, "the truck has no box collider");
        btVector3 inertia(0, 0, 0);
        chassisShape.calculateLocalInertia(rb.mass(), inertia);
        mass = rb.mass();
        inertiaOf = inertia;
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &chassisShape, inertia);
        info.m_friction = bt::kFriction;
        chassis = std::make_unique<btRigidBody>(info);
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        world.setGravity(bt::ToBt(physics.gravity()));
        drag = rb.drag();
        angularDrag = rb.angularDrag();
        PlaceLike(rb);

        raycaster = std::make_unique<GroundRaycaster>(world);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        const float weight = rb.mass() * physics.gravity().magnitude();
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = vehicle->addWheel(bt::ToBt(v.wheelPositions[static_cast<size_t>(i)] - com), btVector3(0, -1, 0),
                                               btVector3(-1, 0, 0), v.suspensionRestLength, v.wheelRadius, tuning, i < 2);
            w.m_suspensionStiffness = v.suspensionStiffness;
            w.m_wheelsDampingCompression = v.suspensionCompressionDamping;
            w.m_wheelsDampingRelaxation = v.suspensionRelaxationDamping;
            w.m_maxSuspensionTravelCm = v.maxSuspensionTravel * 100.0f;
            w.m_frictionSlip = v.frictionSlip;
            w.m_rollInfluence = v.rollInfluence;
            w.m_wheelsSuspensionForce = 0;  // Bullet leaves it unset until the first update
            w.m_maxSuspensionForce = std::max(2.0f * weight, 1.0f);
        }
        maxMotor = v.maxMotorForce, maxBrake = v.maxBrakeForce, handbrakeForce = v.handbrakeForce;
        rolling = v.rollingResistance, maxSteer = v.maxSteerAngle, topSpeed = v.topSpeed;
        reverseTop = v.reverseTopSpeed, reverseFactor = v.reverseForceFactor, drive = v.drive;
    }
    void PlaceLike(const Rigidbody& rb) {
        btTransform pose = bt::Pose(rb.position(), rb.rotation());
        pose.setOrigin(pose * bt::ToBt(com));
        chassis->setWorldTransform(pose);
        chassis->setLinearVelocity(bt::ToBt(rb.velocity()));
        chassis->setAngularVelocity(bt::ToBt(rb.angularVelocity()));
    }
    // The target volumes' box triggers as ghost objects.
    void AddVolume(const GameObject* volume) {
        for (BoxCollider* b : volume->GetComponentsInChildren<BoxCollider>(true)) {
            if (!b->isTrigger()) continue;
            const Vector3 s = Vector3::Scale(b->size(), b->transform()->lossyScale()) * 0.5f;
            boxes.push_back(std::make_unique<btBoxShape>(btVector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z))));
            auto ghost = std::make_unique<btGhostObject>();
            ghost->setCollisionShape(boxes.back().get());
            ghost->setWorldTransform(bt::Pose(b->transform()->TransformPoint(b->center()), b->transform()->rotation()));
            ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(ghost.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::DefaultFilter);
            ghosts.push_back(std::move(ghost));
            inside.push_back(false);
        }
    }
    Vector3 Position() const {  // the object's origin, as the adapter's transform has it
        const btTransform& pose = chassis->getWorldTransform();
        return bt::FromBt(pose * (-bt::ToBt(com)));
    }
    float ForwardKmh() const {
        const btTransform& pose = chassis->getWorldTransform();
        return chassis->getLinearVelocity().dot(pose.getBasis().getColumn(2)) * 3.6f;
    }

    // The game froze the truck at a target (a kinematic body): it stands where it is.
    void Freeze(bool on) {
        if (on == frozen) return;
        frozen = on;
        const btVector3 inertia = on ? btVector3(0, 0, 0) : inertiaOf;
        chassis->setMassProps(on ? 0 : mass, inertia);
        chassis->setCollisionFlags(on ? chassis->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT
                                      : chassis->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        chassis->setLinearVelocity(btVector3(0, 0, 0));
        chassis->setAngularVelocity(btVector3(0, 0, 0));
    }
    // The vehicle kit's driving rules on the adapter's inputs.
    void Drive(const FrameInput& in, float dt) {
        Freeze(in.frozen);
        if (in.frozen) return;
        const float forward = ForwardKmh();
        float engine = 0, brakeForce = in.brake * maxBrake;
        if (in.brake <= 0) {
            if (in.throttle > 0) {
                if (forward < -1.0f) brakeForce = in.throttle * maxBrake;
                else if (forward < topSpeed) engine = in.throttle * maxMotor;
            } else if (in.throttle < 0) {
                if (forward > 1.0f) brakeForce = -in.throttle * maxBrake;
                else if (-forward < reverseTop) engine = in.throttle * maxMotor * reverseFactor;
            }
        }
        if (engine == 0 && brakeForce == 0) brakeForce = rolling;
        const float steer = in.steer * maxSteer * SIMD_RADS_PER_DEG;
        for (int i = 0; i < 4; ++i) {
            const bool front = i < 2;
            const bool driven = drive == VehicleController::Drive::AllWheels ||
                                (front ? drive == VehicleController::Drive::FrontWheels : drive == VehicleController::Drive::RearWheels);
            float wheelEngine = driven ? engine : 0.0f, wheelBrake = brakeForce;
            if (!front && in.handbrake) {
                wheelEngine = 0;
                wheelBrake = std::max(wheelBrake, handbrakeForce);
            }
            const btWheelInfo& w = vehicle->getWheelInfo(i);
            const float grip = w.m_wheelsSuspensionForce * w.m_frictionSlip;
            vehicle->applyEngineForce(std::clamp(wheelEngine, -grip, grip), i);
            vehicle->setBrake(std::clamp(wheelBrake, 0.0f, grip) * dt, i);
            vehicle->setSteeringValue(front ? steer : 0.0f, i);
        }
        vehicle->updateVehicle(dt);
    }
    // Enters and exits: a ghost's broadphase pair confirmed by a contact test.
    void Dispatch() {
        for (size_t i = 0; i < ghosts.size(); ++i) {
            bool now = false;
            btGhostObject& g = *ghosts[i];
            for (int k = 0; k < g.getNumOverlappingObjects() && !now; ++k) {
                if (g.getOverlappingObject(k) != chassis.get()) continue;
                struct Touch : btCollisionWorld::ContactResultCallback {
                    bool hit = false;
                    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                                             const btCollisionObjectWrapper*, int, int) override {
                        hit = hit || p.getDistance() <= 0;
                        return 0;
                    }
                } touch;
                world.contactPairTest(&g, chassis.get(), touch);
                now = touch.hit;
            }
            if (now != inside[i]) ++events;
            inside[i] = now;
        }
    }
    // The route line's work: the ground under the truck, then the search to the end.
    void Route(const FrameInput& in) {
        if (!in.hasEnd) return;
        const Vector3 at = Position();
        const btVector3 from = bt::ToBt(at + Vector3(0, 1, 0)), to = bt::ToBt(at - Vector3(0, 100, 0));
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
        world.rayTest(from, to, ray);
        if (!ray.hasHit()) return;
        float sp[3], ep[3];
        const dtPolyRef s = query->Nearest(bt::FromBt(ray.m_hitPointWorld), sp), e = query->Nearest(in.end, ep);
        int corridor = 0;
        corners = s && e ? static_cast<size_t>(query->Path(s, e, sp, ep, corridor)) : 0;
    }
    void Frame(const FrameInput& in, float fixedDt) {
        traffic.Frame(bt::ToBt(Position()), in.dt);
        people.Frame(Position(), in.dt);
        for (int i = 0; i < in.steps; ++i) {
            chassis->setDamping(RawDamping(drag, fixedDt), RawDamping(angularDrag, fixedDt));
            Drive(in, fixedDt);
            world.stepSimulation(fixedDt, 0, fixedDt);
            Dispatch();
            people.Dispatch(chassis.get());
        }
        Route(in);
        ++frames;
    }
};

// Steps the level until the quest's countdown is over and its truck is the player.
bool WaitForTruck(Engine& engine, AdapterLevel& a) {
    for (int i = 0; i < 60 * 60; ++i) {
        engine.Step();
        GameManager* game = GameManager::Instance();
        QuestManager* quests = QuestManager::Instance();
        if (!game || !quests || !game->ActivePlayer) continue;
        if (quests->startpannel && quests->startpannel->activeInHierarchy()) continue;
        auto* v = game->ActivePlayer->GetComponent<VehicleController>();
        auto* rb = game->ActivePlayer->GetComponent<Rigidbody>();
        mapPathCreator* line = mapPathCreator::Instance();
        if (!v || !rb || rb->isKinematic() || !line || !line->endTransform()) continue;
        a.player = game->ActivePlayer.get();
        a.truck = v;
        a.body = rb;
        return true;
    }
    return false;
}

// Twenty of the level's enemies out of their groups' keeping, placed on the mesh in a
// ring round the truck and sent after it, as a player who has roused them all would
// have them. Returns how many chase.
int RouseEnemies(Engine& engine, const GameObject& player) {
    constexpr int kChasers = 20;
    constexpr float kNear = 35, kFar = 90;
    for (EnemyRespawner* keeper : FindObjectsOfType<EnemyRespawner>(true)) keeper->set_enabled(false);
    const Vector3 centre = player.transform()->position();
    int placed = 0;
    for (EnemyHealth* enemy : FindObjectsOfType<EnemyHealth>(true)) {
        if (placed == kChasers) break;
        EnemyAI* brain = enemy->EnemyArtificialIntelligence.get();
        if (!brain) continue;
        const float turn = 2 * Mathf::PI * static_cast<float>(placed) / kChasers;
        const float reach = placed % 2 ? kFar : kNear;
        NavMeshHit on;
        if (!NavMesh::SamplePosition(centre + Vector3(std::sin(turn), 0, std::cos(turn)) * reach, on, 20, NavMesh::AllAreas))
            continue;
        enemy->transform()->set_position(on.position);
        brain->PatrolMode = false;
        enemy->gameObject()->SetActive(true);
        ++placed;
    }
    for (int i = 0; i < 3; ++i) engine.Step();
    return placed;
}

double Apart(const RawLevel& raw, size_t frame) {
    return frame < raw.apartAt.size() ? raw.apartAt[frame - 1] : -1.0;
}

void SceneFrame(benchmark::State& state, World& w) {
    Engine& engine = *w.engine;
    content::RegisterScenes(engine);
    content::level::ChooseLevel(kBenchQuest);
    engine.LoadSceneNow(scenes::kLevel);
    AdapterLevel a(engine);
    Check(WaitForTruck(engine, a), "the first quest never handed over its truck");
    // The spawners make a copy a frame each: the raw side copies the cars once they all drive.
    size_t cars = 0;
    for (int still = 0, i = 0; still < 10 && i < 600; ++i) {
        engine.Step();
        const size_t now = FindObjectsOfType<CharacterNavigationController>().size();
        still = now == cars ? still + 1 : 0;
        cars = now;
    }
    const int chasers = RouseEnemies(engine, *a.player);
    a.driver = std::make_unique<app::AutoDriver>(*a.truck);
    a.driver->cruiseSpeed = 0.8f * a.truck->topSpeed;  // as the built-in player drives it
    QuestManager* quests = QuestManager::Instance();
    a.tally = a.player->AddComponent<VolumeTally>();

    RawLevel raw;
    raw.AddStaticSurfaces();
    raw.AddTruck(*a.truck, *a.body, *engine.GetService<PhysicsWorld>());
    raw.traffic.Copy(raw.world);
    Check(!raw.traffic.cars.empty(), "the level has no traffic cars to copy");
    raw.people.Copy(raw.world, *w.nav->data(), w.nav->settings());
    for (const Ref<GameObject>& v : {quests->PickUpPoint, quests->DropOffPoint, quests->DeliveryPoint}) {
        if (!v) continue;
        a.tally->volumes.push_back(v.get());
        raw.AddVolume(v.get());
    }
    raw.query = std::make_unique<RawQuery>(*w.nav->data(), w.nav->settings());
    const float fixedDt = engine.time().fixedDeltaTime;
    const Vector3 start = a.player->transform()->position();

    // The adapter runs one block ahead: the raw side plays back the inputs it recorded.
    auto adapterBlock = [&] {
        for (int i = 0; i < kFrameBlock; ++i) a.Frame();
    };
    auto rawBlock = [&] {
        for (int i = 0; i < kFrameBlock; ++i) {
            raw.Frame(a.inputs.front(), fixedDt);
            raw.apartAt.push_back((a.inputs.front().at - raw.Position()).magnitude());
            if (raw.firstApart < 0 && raw.apartAt.back() > 0.1f) {
                raw.firstApart = raw.frames;
                raw.frozenThen = a.inputs.front().frozen;
            }
            a.inputs.pop_front();
        }
    };
    adapterBlock();
    double adapterSeconds = 0, rawSeconds = 0;
    bool rawFirst = false;
    auto timed = [](auto& f) {
        auto t0 = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        double r = 0, ad = 0;
        if (rawFirst) {
            r = timed(rawBlock);
            ad = timed(adapterBlock);
        } else {
            ad = timed(adapterBlock);
            r = timed(rawBlock);
        }
        rawFirst = !rawFirst;
        adapterSeconds += ad;
        rawSeconds += r;
        state.SetIterationTime(ad / kFrameBlock);
    }
    rawBlock();  // the last block the adapter ran ahead

    const double frames = static_cast<double>(raw.frames);
    const Vector3 pa = a.player->transform()->position(), pr = raw.Position();
    const float apart = (pa - pr).magnitude();
    state.counters["adapter_us"] = adapterSeconds / static_cast<double>(a.frames - kFrameBlock) * 1e6;
    state.counters["raw_us"] = rawSeconds / static_cast<double>(raw.frames - kFrameBlock) * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? adapterSeconds / rawSeconds : 0;
    state.counters["trucks_apart_m"] = apart;
    state.counters["adapter_triggers"] = static_cast<double>(a.tally->events);
    state.counters["raw_triggers"] = static_cast<double>(raw.events);
    state.counters["adapter_corners"] = static_cast<double>(a.corners);
    state.counters["raw_corners"] = static_cast<double>(raw.corners);
    state.counters["walkers"] = static_cast<double>(raw.traffic.walkers);
    state.counters["chasers"] = static_cast<double>(raw.people.enemies);
    std::printf(
        "scene_frame after %.0f frames (%.1f s): the adapter's truck drove %.1f m to (%.1f, %.2f, %.1f), the raw one to "
        "(%.1f, %.2f, %.1f), %.2f m apart%s\n"
        "  first more than 10 cm apart at frame %ld (adapter truck %s then)\n"
        "  trucks apart after 1 s %.2f m, 10 s %.2f m, 15 s %.2f m, 20 s %.2f m, 21 s %.2f m\n"
        "  trigger enters+exits: adapter %ld, raw %ld; route corners at the end: adapter %zu, raw %zu\n"
        "  raw world: %d triangles, %ld static colliders of other shapes left out, %zu target volumes, %zu traffic cars "
        "and lane walkers (%ld walkers) on %zu lane points (held by the truck %ld car-frames)\n"
        "  crowd: %zu agents (%ld enemies chasing, %d roused), %ld raw destination requests, %ld raw range enters+exits\n"
        "  goals: frame %.3f ms (<= 0.5), ratio %.2f (<= 1.25)\n",
        frames, frames / 60.0, (pa - start).magnitude(), pa.x, pa.y, pa.z, pr.x, pr.y, pr.z, apart,
        apart > 1.0f ? "\n  the trucks drifted apart: the raw one only replays the adapter's inputs with no driver of its own, "
                       "and whatever the game does to the truck besides driving (freezing it at a target, moving it) "
                       "the raw one sees only as a freeze"
                     : "",
        raw.firstApart, raw.frozenThen ? "frozen" : "driving", Apart(raw, 60), Apart(raw, 600), Apart(raw, 900), Apart(raw, 1200), Apart(raw, 1270), a.tally->events, raw.events, a.corners, raw.corners, raw.triangles.getNumTriangles(), raw.skippedColliders,
        raw.ghosts.size(), raw.traffic.cars.size(), raw.traffic.walkers, raw.traffic.points.size(), raw.traffic.held,
        raw.people.agents.size(), raw.people.enemies, chasers, raw.people.requests, raw.people.events, adapterSeconds / static_cast<double>(a.frames - kFrameBlock) * 1e3,
        rawSeconds > 0 ? adapterSeconds / rawSeconds : 0);
    Object::Destroy(a.tally);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    World w;
    PlatformOptions options;
    options.engine.dataDir = std::filesystem::temp_directory_path() / "farmhaul-level-bench";
    std::filesystem::remove_all(options.engine.dataDir);
    w.engine = CreateEngine(options);
    w.nav = w.engine->GetService<NavMesh>();
    w.bakedFile = options.engine.dataDir / "level.navmesh";
    w.engine->RegisterScene(scenes::kLevel, scenes::kLevelName, [&w](Scene&) {
        Check(content::level::BuildWorld(*w.engine, w.places), "the world did not build");
    });
    LoadLevel(w);
    Check(std::filesystem::exists(w.bakedFile), "the bake was not kept");

    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("path/farm_yard_to_far_corner/raw_looks_up_ends",
                                 [&](auto& s) { AcrossTheMap(s, w, RawMode::LookUpEnds); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("path/farm_yard_to_far_corner/raw_ends_known",
                                 [&](auto& s) { AcrossTheMap(s, w, RawMode::EndsKnown); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("world/build_only", [&](auto& s) { BuildOnly(s, w); })->Unit(kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("world/load_from_baked_file", [&](auto& s) { Load(s, w, false); })
        ->Unit(kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("world/load_with_fresh_bake", [&](auto& s) { Load(s, w, true); })
        ->Unit(kMillisecond)
        ->Iterations(3);
    // Last: it replaces the world-only level scene with the game's own.
    benchmark::RegisterBenchmark("scene_frame/quest2_truck_on_route", [&](auto& s) { SceneFrame(s, w); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kFrameBlocks);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    w.engine->Shutdown();
    w.engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(options.engine.dataDir, ec);
    return 0;
}
