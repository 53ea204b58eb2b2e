// Physics step, rays and trigger dispatch. Each world is built twice, once
// directly with Bullet (raw) and once through the engine's physics adapter, and
// the two run interleaved in blocks of steps inside one benchmark loop, so load
// on the machine hits both alike. Each line shows:
//   Time          the adapter's time per step (or per 1000 rays)
//   raw_us        the same work done by the raw Bullet world
//   adapter_us    the adapter's figure again, beside it
//   ratio         adapter / raw (goal: at most 1.10)
// BM_WheelReads1000 compares the transform's cached world reads with composing
// them through the parent chain on every read (the "raw" side there).
//
//   physics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleController.h"

namespace {

// Seconds per step, used by both worlds. A car at kCarSpeed moves 10 * 0.02 = 0.2 m per step, and
// the 50 warm-up ticks of the step benchmarks add up to 1 s of simulated time.
constexpr float kDt = 0.02f;
constexpr float kGroundSize = 1000.0f;
// Traffic: a grid of lanes, each car running along z at 10 m/s and wrapping round.
constexpr float kCarSpeed = 10.0f;
// Half of the wrap span: a car that passes z = 200 is put back by 400, so traffic runs between
// -200 and 200.
constexpr float kLaneLength = 200.0f;
// Half extents, as Bullet's box shape wants them. AdapterWorld::Box takes the same halves and
// doubles them for its collider.
const btVector3 kCarHalf(0.9f, 0.75f, 2.0f);
// The player's truck, well away from the traffic, driving in circles.
constexpr float kTruckMass = 1000.0f;
constexpr float kTruckThrottle = 0.4f, kTruckSteer = 0.5f;
constexpr float kMotorForce = 2500.0f, kSteerAngle = 30.0f, kTopSpeed = 60.0f;
const btVector3 kChassisHalf(0.9f, 0.4f, 2.0f);
// Front pair first (z = 1.3), then the rear pair. The wheel loops rely on this order when they
// treat i < 2 as front and steered.
const btVector3 kMounts[4] = {{-0.8f, -0.05f, 1.3f}, {0.8f, -0.05f, 1.3f}, {-0.8f, -0.05f, -1.3f}, {0.8f, -0.05f, -1.3f}};

// Puts 25 lanes 12 m apart, with rows 9 m apart. Car 27 is lane 2, row 1, so it starts at x =
// -276, z = -91. The height equals the half height, so the box stands exactly on the ground plane
// y = 0.
btVector3 CarStart(int i) {
    int lane = i % 25, row = i / 25;
    return btVector3(-300.0f + lane * 12.0f, kCarHalf.y(), -100.0f + row * 9.0f);
}
const btVector3 kTruckStart(200.0f, 1.0f, 200.0f);

// ---- raw Bullet -------------------------------------------------------------------

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Keeps pointers to the four members above, so they must stay declared before it: they are
    // then built first and destroyed last.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // Owns what the world only points to. Bodies in turn point to entries of shapes, which is
    // declared earlier and so outlives them.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> cars;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    // Not registered with the world as an action, so nothing updates it during a step; DriveTruck
    // calls updateVehicle itself.
    std::unique_ptr<btRaycastVehicle> vehicle;

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);  // as the adapter: only moving objects refresh their boxes
    }
    ~RawWorld() {
        // Runs before the members are destroyed, so the objects leave the world while both still
        // exist. Counting down keeps the index valid as the array shrinks.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
    // Takes ownership and returns a plain pointer. It stays valid when the vector grows, because
    // only the unique_ptrs move, not the shapes; this lets many bodies share one shape.
    btCollisionShape* Shape(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }
    // Mass 0 makes the body immovable for the solver and leaves its inertia zero. The kinematic
    // flag is for bodies that the caller moves by hand, and these are created with mass 0 as well.
    btRigidBody* AddBody(btCollisionShape* shape, float mass, const btVector3& at, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // There is no motion state, so the body's own world transform is its pose. That is why
        // MoveTraffic can read and write it directly.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Must come before addRigidBody, which puts mass-0 bodies to sleep: Bullet's
            // setActivationState does not replace DISABLE_DEACTIVATION. The body stays active, so
            // its bounding box is refreshed in each step even when it is parked.
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        btRigidBody* raw = body.get();
        // Without explicit filters Bullet puts static and kinematic bodies into the static group,
        // which does not pair with itself. Cars therefore make no contacts with the ground or with
        // each other, only with the truck if it came near.
        world.addRigidBody(raw);
        objects.push_back(std::move(body));
        return raw;
    }
    void AddGround() {
        // The box is 1 m thick and centred at y = -0.5, so its top is the plane y = 0.
        AddBody(Shape(std::make_unique<btBoxShape>(btVector3(kGroundSize / 2, 0.5f, kGroundSize / 2))), 0,
                btVector3(0, -0.5f, 0), false);
    }
    void AddTraffic(int n) {
        btCollisionShape* car = Shape(std::make_unique<btBoxShape>(kCarHalf));
        for (int i = 0; i < n; ++i) cars.push_back(AddBody(car, 0, CarStart(i), true));
    }
    void AddTruck() {
        // A Bullet body's origin is its centre of mass, here the middle of the chassis box, 0.4 m
        // above the truck's own origin. The body is therefore placed at kTruckStart + com, and the
        // wheel mounts, given from the truck's origin, have com subtracted.
        const btVector3 com(0, 0.4f, 0);
        btRigidBody* chassis =
            AddBody(Shape(std::make_unique<btBoxShape>(kChassisHalf)), kTruckMass, kTruckStart + com, false);
        // Keeps Bullet from putting the chassis to sleep when it is slow, which would stop the
        // simulation of the truck.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
        // Axes for right, up and forward: x, y and z. This agrees with the mounts, whose front
        // pair has the larger z.
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            // A mount at y = -0.05 becomes -0.45 from the body's centre, which starts at y = 1.4,
            // so the wheel ray begins at 0.95. Rest length plus radius reach 0.7 m down, so the
            // wheels start 0.25 m clear of the ground and the truck drops first. The reference
            // points into the vehicle's wheel array and is used only until the next addWheel,
            // which may move that array.
            btWheelInfo& w = vehicle->addWheel(kMounts[i] - com, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f,
                                               tuning, i < 2);
            w.m_suspensionStiffness = 20.0f;
            w.m_wheelsDampingCompression = 4.4f;
            w.m_wheelsDampingRelaxation = 2.3f;
            w.m_frictionSlip = 1.0f;
            w.m_rollInfluence = 0.1f;
            w.m_maxSuspensionTravelCm = 30.0f;
            w.m_wheelsSuspensionForce = 0;  // Bullet leaves it unset until the first update
            // Twice the truck's whole weight on one wheel, 19620 N. At rest a wheel carries about
            // a quarter of the weight, 2452.5 N, so the cap matters only in hard landings.
            w.m_maxSuspensionForce = 2.0f * kTruckMass * 9.81f;
        }
    }
    // Moves cars 0, every, 2 * every and so on: 500 cars with every = 10 gives 50 moved. The
    // argument must be at least 1, since 0 would never advance the loop.
    void MoveTraffic(int every = 1) {
        for (size_t i = 0; i < cars.size(); i += static_cast<size_t>(every)) {
            btRigidBody* car = cars[i];
            btTransform t = car->getWorldTransform();
            btVector3 p = t.getOrigin() + btVector3(0, 0, kCarSpeed * kDt);
            // Subtracts the whole span instead of setting a fixed start, so a car keeps its
            // overshoot and the spacing in the lane is preserved: 200.1 becomes -199.9.
            if (p.z() > kLaneLength) p.setZ(p.z() - 2 * kLaneLength);
            t.setOrigin(p);
            car->setWorldTransform(t);
        }
    }
    // The same driving rules as the vehicle kit: no drive above top speed, and no
    // wheel passes on more than its grip.
    void DriveTruck() {
        const float speedKmh = vehicle->getCurrentSpeedKmHour();
        for (int i = 0; i < 4; ++i) {
            const btWheelInfo& w = vehicle->getWheelInfo(i);
            // The load on the wheel comes from the previous updateVehicle call. In the first tick
            // it is the 0 set in AddTruck, so grip is 0 and no drive is applied until a wheel has
            // carried weight.
            float grip = w.m_wheelsSuspensionForce * w.m_frictionSlip;
            float engine = speedKmh < kTopSpeed ? kTruckThrottle * kMotorForce : 0.0f;
            // All four wheels are driven. The wanted force is 0.4 * 2500 = 1000 N, which a wheel
            // with its resting load of about 2452 N passes on in full; a wheel in the air gets 0.
            vehicle->applyEngineForce(std::min(engine, grip), i);
            vehicle->setBrake(0, i);
            // Bullet takes radians: 0.5 * 30 = 15 degrees for the front wheels, 0 for the rear.
            vehicle->setSteeringValue(i < 2 ? kTruckSteer * kSteerAngle * SIMD_RADS_PER_DEG : 0.0f, i);
        }
        // Casts the wheel rays and applies suspension and tyre impulses to the chassis. It has to
        // run before Step, which then integrates the result.
        vehicle->updateVehicle(kDt);
    }
    float TruckKmh() const { return vehicle->getRigidBody()->getLinearVelocity().length() * 3.6f; }
    // With 0 substeps Bullet makes exactly one step of the given length, without accumulating
    // leftover time, so one tick is one simulated step.
    void Step() { world.stepSimulation(kDt, 0, kDt); }
};

// ---- the same through the adapter ------------------------------------------------

struct AdapterWorld {
    // Declared first, so it is destroyed last. The pointers below do not own anything: they refer
    // to objects made through this engine.
    fh::Engine engine{Options()};
    fh::PhysicsWorld* physics = nullptr;
    std::vector<fh::Transform*> cars;
    fh::VehicleController* truck = nullptr;

    // Static so that BM_WheelReads1000 can start an engine with the same options but without a
    // physics world.
    static fh::EngineOptions Options() {
        fh::EngineOptions o;
        o.dataDir = std::filesystem::temp_directory_path() / "farmhaul-physics-bench";
        return o;
    }
    AdapterWorld() {
        // A sink that does nothing keeps the writing of log records out of the timings.
        engine.log().SetSink([](const fh::LogRecord&) {});
        physics = &engine.AddService(std::make_unique<fh::PhysicsWorld>());
        engine.CreateEmptyScene("Bench");
    }
    static fh::Vector3 V(const btVector3& v) { return fh::Vector3(v.x(), v.y(), v.z()); }
    // Takes half extents like the raw side and doubles them for set_size: kCarHalf becomes a box
    // of 1.8 x 1.5 x 4 m. No Rigidbody is added here; callers that need one add it.
    fh::GameObject* Box(const char* name, const btVector3& at, const btVector3& half) {
        fh::GameObject* go = fh::GameObject::Create(name);
        go->transform()->set_position(V(at));
        go->AddComponent<fh::BoxCollider>()->set_size(V(half * 2));
        return go;
    }
    void AddGround() { Box("Ground", btVector3(0, -0.5f, 0), btVector3(kGroundSize / 2, 0.5f, kGroundSize / 2)); }
    void AddTraffic(int n) {
        for (int i = 0; i < n; ++i) {
            fh::GameObject* car = Box("Car", CarStart(i), kCarHalf);
            car->AddComponent<fh::Rigidbody>()->set_isKinematic(true);
            cars.push_back(car->transform());
        }
    }
    void AddTruck() {
        fh::GameObject* go = fh::GameObject::Create("Truck");
        go->transform()->set_position(V(kTruckStart));
        auto* chassis = go->AddComponent<fh::BoxCollider>();
        chassis->set_size(V(kChassisHalf * 2));
        // The object's origin stays at kTruckStart and the box is raised by 0.4, which gives the
        // same layout as com in RawWorld::AddTruck. The wheel positions can therefore be passed on
        // unchanged.
        chassis->set_center(fh::Vector3(0, 0.4f, 0));
        go->AddComponent<fh::Rigidbody>()->set_mass(kTruckMass);
        truck = go->AddComponent<fh::VehicleController>();
        for (int i = 0; i < 4; ++i) truck->wheelPositions[static_cast<size_t>(i)] = V(kMounts[i]);
        truck->maxMotorForce = kMotorForce;
        truck->maxSteerAngle = kSteerAngle;
        truck->topSpeed = kTopSpeed;
        // The raw truck has no such drag and its brakes are set to 0, so it is switched off here
        // to keep the two drives alike.
        truck->rollingResistance = 0;
        // Set once, since the adapter tick has no counterpart to DriveTruck.
        truck->SetInput(kTruckThrottle, kTruckSteer, 0);
    }
    // Same selection and wrap rule as RawWorld::MoveTraffic; the two must be changed together or
    // the worlds no longer carry the same load.
    void MoveTraffic(int every = 1) {
        for (size_t i = 0; i < cars.size(); i += static_cast<size_t>(every)) {
            fh::Transform* car = cars[i];
            fh::Vector3 p = car->position() + fh::Vector3(0, 0, kCarSpeed * kDt);
            if (p.z > kLaneLength) p.z -= 2 * kLaneLength;
            car->set_position(p);
        }
    }
    // Calls the physics service directly rather than running an engine frame, so the timing covers
    // FixedStep and the moves made before it.
    void Step() { physics->FixedStep(kDt); }
};

// ---- running both worlds side by side ----------------------------------------------

// Runs `raw` and `adapter` in turns of kBlock ticks, alternating which goes first.
template <class RawTick, class AdapterTick>
void SideBySide(benchmark::State& state, RawTick&& raw, AdapterTick&& adapter) {
    using Clock = std::chrono::steady_clock;
    // One pair of clock reads covers 8 ticks, which keeps the cost of the clock small beside the
    // work, while the turns stay short enough for both sides to meet the same load.
    constexpr int kBlock = 8;
    double rawSeconds = 0, adapterSeconds = 0;
    long ticks = 0;
    bool rawFirst = true;
    auto block = [](auto& tick) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) tick();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        double r = 0, a = 0;
        if (rawFirst) {
            r = block(raw);
            a = block(adapter);
        } else {
            a = block(adapter);
            r = block(raw);
        }
        // Swapping the order each time spreads any gain or loss from going second, such as warm or
        // displaced caches, over both sides.
        rawFirst = !rawFirst;
        rawSeconds += r;
        adapterSeconds += a;
        ticks += kBlock;
        // Only the adapter's share is reported, per tick, so each benchmark using this function
        // must be registered with UseManualTime. The library also sizes its runs by this figure:
        // with blocks of 400 us on both sides it is told 50 us for 800 us of real time, so a run
        // lasts much longer than the minimum time asked for.
        state.SetIterationTime(a / kBlock);
    }
    // Avoids dividing by zero when the loop did not run.
    if (ticks == 0) return;
    state.counters["raw_us"] = rawSeconds / static_cast<double>(ticks) * 1e6;
    state.counters["adapter_us"] = adapterSeconds / static_cast<double>(ticks) * 1e6;
    // A ratio of total times, so long blocks weigh more than in a mean of per-block ratios. 1.10
    // means that the adapter needed 10% more time.
    state.counters["ratio"] = adapterSeconds / rawSeconds;
}

// ---- one physics step: 1 truck and N kinematic cars moved every step ------------

void BM_Step(benchmark::State& state) {
    // The library may call this function several times while it looks for an iteration count, so
    // both worlds are built and settled afresh on each call, outside the timed loop.
    const int cars = static_cast<int>(state.range(0));
    RawWorld raw;
    raw.AddGround();
    raw.AddTraffic(cars);
    raw.AddTruck();
    AdapterWorld adapter;
    adapter.AddGround();
    adapter.AddTraffic(cars);
    adapter.AddTruck();
    // Order matters: the cars and the wheel forces must be set before Step, which uses them.
    auto rawTick = [&] {
        raw.MoveTraffic();
        raw.DriveTruck();
        raw.Step();
    };
    auto adapterTick = [&] {
        adapter.MoveTraffic();
        adapter.Step();
    };
    // Keeps the initial drop onto the wheels out of the timed loop. Both worlds get the same
    // number of ticks here and later, which makes their final speeds comparable.
    for (int i = 0; i < 50; ++i) {  // settle the trucks on their wheels
        rawTick();
        adapterTick();
    }
    SideBySide(state, rawTick, adapterTick);
    // A check on the comparison rather than a timing: speeds far apart would mean that the two
    // trucks did not do the same work.
    state.counters["raw_truck_kmh"] = raw.TruckKmh();
    state.counters["adapter_truck_kmh"] = adapter.truck->CurrentSpeed();
}

BENCHMARK(BM_Step)->Arg(50)->Arg(200)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- the same with 500 cars of which one in ten drives (the rest wait at lights) ----

void BM_StepParked(benchmark::State& state) {
    // Cars 0, 10, 20 and so on move, 50 in total. In the raw world they pass through parked cars
    // in their lane without contacts, because kinematic bodies do not pair with each other there.
    constexpr int kCars = 500, kEvery = 10;
    RawWorld raw;
    raw.AddGround();
    raw.AddTraffic(kCars);
    raw.AddTruck();
    AdapterWorld adapter;
    adapter.AddGround();
    adapter.AddTraffic(kCars);
    adapter.AddTruck();
    auto rawTick = [&] {
        raw.MoveTraffic(kEvery);
        raw.DriveTruck();
        raw.Step();
    };
    auto adapterTick = [&] {
        adapter.MoveTraffic(kEvery);
        adapter.Step();
    };
    for (int i = 0; i < 50; ++i) {
        rawTick();
        adapterTick();
    }
    SideBySide(state, rawTick, adapterTick);
}

BENCHMARK(BM_StepParked)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- world reads of a wheel two levels below a moving chassis ---------------------
// Raw: the world position composed through the chain on every read, as without
// a cache; adapter: Transform::position(). 1000 reads per move of the chassis.

void BM_WheelReads1000(benchmark::State& state) {
    fh::Engine engine{AdapterWorld::Options()};
    engine.log().SetSink([](const fh::LogRecord&) {});
    engine.CreateEmptyScene("Bench");
    fh::Transform* chassis = fh::GameObject::Create("Chassis")->transform();
    chassis->set_rotation(fh::Quaternion::Euler(0, 30, 0));
    fh::Transform* axle = fh::GameObject::Create("Axle", chassis)->transform();
    axle->set_localPosition(fh::Vector3(0, -0.3f, 1.3f));
    axle->set_localRotation(fh::Quaternion::Euler(0, 10, 0));
    fh::Transform* wheel = fh::GameObject::Create("Wheel", axle)->transform();
    wheel->set_localPosition(fh::Vector3(0.8f, 0, 0));
    // x is shared by both ticks, so each one moves the chassis to a new place. The two sums are
    // therefore taken at different positions and are not meant to match.
    float x = 0, rawSum = 0, adapterSum = 0;
    // Starts from the local position and walks up, applying each parent's scale, then rotation,
    // then offset. For the wheel that is two rounds. With unit scale the axle's round turns x =
    // 0.8 into 0.8 * cos(10 degrees), about 0.788, before the chassis adds its own rotation and
    // position.
    auto compose = [](const fh::Transform* t) {
        fh::Vector3 p = t->localPosition();
        for (const fh::Transform* up = t->parent(); up; up = up->parent())
            p = up->localPosition() + up->localRotation() * fh::Vector3::Scale(up->localScale(), p);
        return p;
    };
    auto rawTick = [&] {
        chassis->set_position(fh::Vector3(x += 0.01f, 0, 0));
        for (int i = 0; i < 1000; ++i) rawSum += compose(wheel).x;
        // Makes the sum count as used, so the compiler cannot drop the reads.
        benchmark::DoNotOptimize(rawSum);
    };
    auto adapterTick = [&] {
        // Moving the chassis changes the wheel's world position, so the first read after it cannot
        // reuse the old value. The raw tick makes the same move, so its cost is on both sides.
        chassis->set_position(fh::Vector3(x += 0.01f, 0, 0));
        for (int i = 0; i < 1000; ++i) adapterSum += wheel->position().x;
        benchmark::DoNotOptimize(adapterSum);
    };
    SideBySide(state, rawTick, adapterTick);
}

BENCHMARK(BM_WheelReads1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- 1000 rays straight down over the traffic world -------------------------------

constexpr int kRays = 1000;
// A grid of 40 columns 16 m apart and 25 rows 10 m apart: ray 41 starts at x = -304, z = -110. The
// grid lies within the ground's 500 m half size and the rays run from y = 20 to y = -80, so each
// one meets the ground or a car above it.
btVector3 RayOrigin(int i) { return btVector3(-320.0f + (i % 40) * 16.0f, 20.0f, -120.0f + (i / 40) * 10.0f); }

void BM_Rays1000(benchmark::State& state) {
    RawWorld raw;
    raw.AddGround();
    raw.AddTraffic(200);
    // One step before timing, after which nothing moves, so each tick casts the same rays into the
    // same scene.
    raw.Step();
    AdapterWorld adapter;
    adapter.AddGround();
    adapter.AddTraffic(200);
    adapter.Step();
    int rawHits = 0, adapterHits = 0;
    fh::RaycastHit hit;
    auto rawTick = [&] {
        for (int i = 0; i < kRays; ++i) {
            btVector3 from = RayOrigin(i), to = from - btVector3(0, 100, 0);
            // Built anew for each ray, because it remembers the closest hit so far and would
            // otherwise carry it over to the next.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            raw.world.rayTest(from, to, cb);
            rawHits += cb.hasHit();
        }
    };
    auto adapterTick = [&] {
        for (int i = 0; i < kRays; ++i)
            adapterHits += fh::Physics::Raycast(AdapterWorld::V(RayOrigin(i)), fh::Vector3::down(), hit, 100.0f);
    };
    SideBySide(state, rawTick, adapterTick);
    // Both sides ran the same number of ticks with the same rays, so the totals must be equal. A
    // difference marks the run as failed, since its times would compare unequal work.
    if (rawHits != adapterHits) state.SkipWithError("raw and adapter rays disagree");
}

BENCHMARK(BM_Rays1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- trigger dispatch: 30 volumes, a kinematic ball passing through each ------------

constexpr int kVolumes = 30;
const btVector3 kVolumeHalf(2, 2, 2);
// A lap of 12 m in steps of 0.3 m takes 40 steps. The ball touches its volume while its offset is
// within 2 + 0.5 = 2.5 m, about 17 steps of each lap.
constexpr float kBallRadius = 0.5f, kBallStep = 0.3f, kBallRange = 6.0f;
// Volumes stand 20 m apart, and a ball reaches at most 6.5 m from its volume's centre, so it never
// meets a neighbour.
btVector3 VolumeAt(int i) { return btVector3(-300.0f + i * 20.0f, 2.0f, 300.0f); }
// Staggers the starting points so that enters and exits are spread over the steps instead of
// coming all at once. Ball 8 gets 13.6 mod 12 - 6 = -4.4.
float BallOffset(int i) { return -kBallRange + std::fmod(i * 1.7f, 2 * kBallRange); }

// Raw: the per-step diff of touching pairs that a Bullet game writes, calling a
// listener on both objects for each enter, stay and exit.
struct RawListener {
    virtual ~RawListener() = default;
    virtual void Enter(RawListener&) { ++events; }
    virtual void Stay(RawListener&) { ++events; }
    virtual void Exit(RawListener&) { ++events; }
    long events = 0;
};

// Adds trigger volumes, balls and the pair bookkeeping to the plain world. Shapes and collision
// objects go into the base's containers; the listeners are owned here and found again through each
// object's user pointer.
struct RawTriggers : RawWorld {
    using Pair = std::pair<RawListener*, RawListener*>;
    std::vector<std::unique_ptr<RawListener>> listeners;
    std::vector<btRigidBody*> balls;
    std::vector<float> offsets;
    // Both lists are sorted and free of duplicates when they are compared, and previous always
    // holds the pairs of the last Dispatch.
    std::vector<Pair> previous, current;

    RawTriggers() {
        AddGround();
        btCollisionShape* volume = Shape(std::make_unique<btBoxShape>(kVolumeHalf));
        btCollisionShape* ball = Shape(std::make_unique<btSphereShape>(kBallRadius));
        for (int i = 0; i < kVolumes; ++i) {
            auto trigger = std::make_unique<btCollisionObject>();
            trigger->setCollisionShape(volume);
            trigger->getWorldTransform().setOrigin(VolumeAt(i));
            // Without contact response Bullet still finds the contacts, which Dispatch needs, but
            // does not push the objects apart.
            trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            listeners.push_back(std::make_unique<RawListener>());
            trigger->setUserPointer(listeners.back().get());
            // A pair forms only if each side's mask accepts the other's group. Volumes accept only
            // the kinematic group and balls only the trigger group, so there are no pairs with the
            // ground, between balls or between volumes.
            world.addCollisionObject(trigger.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::KinematicFilter);
            // The volume does not move, so its bounding box needs no refresh. Its pair is still
            // processed, because Bullet skips a pair only when both objects are inactive and the
            // ball stays active.
            trigger->setActivationState(ISLAND_SLEEPING);
            objects.push_back(std::move(trigger));

            offsets.push_back(BallOffset(i));
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, ball);
            info.m_startWorldTransform.setOrigin(VolumeAt(i) + btVector3(offsets.back(), 0, 0));
            auto b = std::make_unique<btRigidBody>(info);
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
            listeners.push_back(std::make_unique<RawListener>());
            b->setUserPointer(listeners.back().get());
            world.addRigidBody(b.get(), btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::SensorTrigger);
            balls.push_back(b.get());
            objects.push_back(std::move(b));
        }
    }
    void MoveBalls() {
        for (size_t i = 0; i < balls.size(); ++i) {
            offsets[i] += kBallStep;
            // Wraps like the traffic, keeping the overshoot: 6.1 becomes -5.9.
            if (offsets[i] > kBallRange) offsets[i] -= 2 * kBallRange;
            btTransform t = balls[i]->getWorldTransform();
            t.setOrigin(VolumeAt(static_cast<int>(i)) + btVector3(offsets[i], 0, 0));
            balls[i]->setWorldTransform(t);
        }
    }
    // Must follow Step, since it reads the contacts which that step left in the dispatcher. It
    // collects the touching pairs, sorts them and walks them against the previous list to tell
    // enter, stay and exit apart.
    void Dispatch() {
        current.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            // A manifold can exist while only the bounding boxes overlap, and may hold points that
            // are still apart, so its presence alone does not count as touching. One point within
            // 0.01 m is enough.
            for (int j = 0; j < m->getNumContacts() && !touching; ++j)
                touching = m->getContactPoint(j).getDistance() <= 0.01f;
            if (!touching) continue;
            auto* a = static_cast<RawListener*>(m->getBody0()->getUserPointer());
            auto* b = static_cast<RawListener*>(m->getBody1()->getUserPointer());
            if (!a || !b) continue;
            // Fixed order within a pair, so that it compares equal from step to step whichever
            // object Bullet lists first.
            current.push_back(a < b ? Pair(a, b) : Pair(b, a));
        }
        // The merge below needs sorted lists without duplicates; a pair listed twice would
        // otherwise be reported twice.
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());
        size_t i = 0, j = 0;
        // Merges two sorted lists: a pair only in current is an enter, only in previous an exit,
        // in both a stay. With previous {A, C} and current {B, C} it reports exit A, enter B, stay
        // C. The length checks come first so that neither list is read past its end.
        while (i < current.size() || j < previous.size()) {
            if (j == previous.size() || (i < current.size() && current[i] < previous[j])) {
                current[i].first->Enter(*current[i].second);
                current[i].second->Enter(*current[i].first);
                ++i;
            } else if (i == current.size() || previous[j] < current[i]) {
                previous[j].first->Exit(*previous[j].second);
                previous[j].second->Exit(*previous[j].first);
                ++j;
            } else {
                current[i].first->Stay(*current[i].second);
                current[i].second->Stay(*current[i].first);
                ++i, ++j;
            }
        }
        // The swap keeps the memory of both vectors, so later steps seldom allocate.
        previous.swap(current);
    }
    long Events() const {
        long n = 0;
        for (auto& l : listeners) n += l->events;
        return n;
    }
};

// The adapter's counterpart to RawListener. One sits on each volume and one on each ball, so both
// objects of a pair are counted, as on the raw side.
struct Counter final : fh::Component {
    long events = 0;
    void OnTriggerEnter(fh::Collider&) override { ++events; }
    void OnTriggerStay(fh::Collider&) override { ++events; }
    void OnTriggerExit(fh::Collider&) override { ++events; }
};

// The same volumes, balls and starting offsets as RawTriggers. It has no Dispatch of its own,
// since the callbacks arrive through the components.
struct AdapterTriggers : AdapterWorld {
    std::vector<fh::Transform*> balls;
    std::vector<float> offsets;
    std::vector<Counter*> counters;

    AdapterTriggers() {
        AddGround();
        for (int i = 0; i < kVolumes; ++i) {
            fh::GameObject* volume = Box("Volume", VolumeAt(i), kVolumeHalf);
            volume->GetComponent<fh::BoxCollider>()->set_isTrigger(true);
            counters.push_back(volume->AddComponent<Counter>());
            offsets.push_back(BallOffset(i));
            fh::GameObject* ball = fh::GameObject::Create("Ball");
            ball->transform()->set_position(V(VolumeAt(i) + btVector3(offsets.back(), 0, 0)));
            ball->AddComponent<fh::SphereCollider>()->set_radius(kBallRadius);
            ball->AddComponent<fh::Rigidbody>()->set_isKinematic(true);
            counters.push_back(ball->AddComponent<Counter>());
            balls.push_back(ball->transform());
        }
    }
    // Must keep the same step and wrap as RawTriggers::MoveBalls, or the event counts of the two
    // sides drift apart.
    void MoveBalls() {
        for (size_t i = 0; i < balls.size(); ++i) {
            offsets[i] += kBallStep;
            if (offsets[i] > kBallRange) offsets[i] -= 2 * kBallRange;
            balls[i]->set_position(V(VolumeAt(static_cast<int>(i)) + btVector3(offsets[i], 0, 0)));
        }
    }
    long Events() const {
        long n = 0;
        for (Counter* c : counters) n += c->events;
        return n;
    }
};

void BM_Triggers30(benchmark::State& state) {
    RawTriggers raw;
    AdapterTriggers adapter;
    // Counted in the raw tick only. The adapter runs equally many ticks, so the same number
    // divides both totals.
    long steps = 0;
    SideBySide(
        state,
        [&] {
            raw.MoveBalls();
            raw.Step();
            raw.Dispatch();
            ++steps;
        },
        [&] {
            adapter.MoveBalls();
            adapter.Step();
        });
    // Both sides count the callbacks of both objects of every pair.
    state.counters["raw_events_per_step"] = static_cast<double>(raw.Events()) / static_cast<double>(std::max(steps, 1L));
    state.counters["adapter_events_per_step"] =
        static_cast<double>(adapter.Events()) / static_cast<double>(std::max(steps, 1L));
}

BENCHMARK(BM_Triggers30)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
