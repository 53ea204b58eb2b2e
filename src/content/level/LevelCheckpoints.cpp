// The level's small volumes and props: the fail volumes (the sea off the harbour
// and the world's edges) with their game-over panel; the checkpoint chain along
// the first quests' routes with a pick-up on each checkpoint; the animals that
// stand at the pick-up point in turn; the work light and the rain that the first
// two loading scenes hand to the truck; a cobweb on the barn that hardens after a
// second; and the chain hanging on the farm gate's fence.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/AnimationEventReciever.h"
#include "common/AutoDestroy.h"
#include "common/ChainContainer.h"
#include "common/DeactiveDelay.h"
#include "common/DestroyAfterSomeTime.h"
#include "common/OnEnableA.h"
#include "common/Scriptlop.h"
#include "content/BoxLook.h"
#include "content/UiStyle.h"
#include "content/level/LevelParts.h"
#include "content/sound/SoundBank.h"
#include "level/Checkpointmanager.h"
#include "level/Gameovertrigger.h"
#include "level/JobStats.h"
#include "level/PlayerWorking.h"
#include "level/QuestManager.h"
#include "level/RANDOMANIMALS.h"
#include "level/Test.h"
#include "level/WeatherSytemJob.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"

namespace fh::content::level::detail {

namespace {

using ui::At;
using ui::Centre;
using ui::Fill;

// ---- fail volumes

constexpr float kIntoTheSea = 4;     // a wheel over the quay's edge is not yet in the water
constexpr float kEdgeBand = 40;      // the strips round the ground, outside it
constexpr float kFailBottom = -40;   // a truck falling off the edge passes through
constexpr float kFailTop = 6;

// The sea and the bands beyond the ground's edges.
std::vector<Rect> FailRects(const WorldEdges& edges) {
    std::vector<Rect> out;
    for (const Rect& sea : edges.sea) out.push_back(sea.Grown(-kIntoTheSea));
    const Rect g = edges.ground;
    const Rect outer = g.Grown(kEdgeBand);
    out.push_back({{outer.min.x, outer.min.y}, {g.min.x, outer.max.y}});  // west
    out.push_back({{g.max.x, outer.min.y}, {outer.max.x, outer.max.y}});  // east
    out.push_back({{g.min.x, outer.min.y}, {g.max.x, g.min.y}});          // south
    out.push_back({{g.min.x, g.max.y}, {g.max.x, outer.max.y}});          // north
    return out;
}

GameObject* GameOverPanel(Assembly& a) {
    // Drawn behind the panel; the panel shows and hides it with itself.
    GameObject* backdrop = ui::AddImage(a.canvas, "GameOverBackdrop", Fill(), ui::kShade, false)->gameObject();
    GameObject* panel = ui::AddWindow(a.canvas, "gameoverpannel", {560, 240}, false);
    ui::AddText(panel, "Title", "GAME OVER", Centre({0, 50}, {500, 60}), ui::kTitle);
    ui::AddText(panel, "Text", "Off the road and into the water. The level starts over.", Centre({0, -40}, {500, 80}),
                ui::kBody);
    panel->AddComponent<OnEnableA>()->isvectory = backdrop;
    return panel;
}

// A world without edges (a test's) has nothing to fall off.
void BuildFailVolumes(Assembly& a) {
    if (!a.world.edges()) return;
    GameObject* go = a.Obj("FailVolumes");
    for (const Rect& r : FailRects(*a.world.edges())) {
        auto* box = go->AddComponent<BoxCollider>();
        const Vector2 c = r.centre(), s = r.size();
        box->set_center({c.x, (kFailBottom + kFailTop) / 2, c.y});
        box->set_size({s.x, kFailTop - kFailBottom, s.y});
        box->set_isTrigger(true);
    }
    go->AddComponent<Gameovertrigger>()->gameoverpannel = GameOverPanel(a);
}

// ---- the checkpoint chain

// Where the built-in driver's routes of the first quests pass (seen from a headless
// run), from the nearest named place; the heading is the way the route runs there.
// Quest 0 takes 0 and 1 and leaves the chain waiting at 2, which only a later quest
// reaches: 2 and 3 lie on quest 1's way to the south field and back, 4 to 6 on
// quest 2's way east and north to the mill. The chain ends at 6 for good, so 7 to 9
// (south towards the orchard) wait for a scene that sets a later step.
struct CheckpointAt {
    const char* anchor;
    Vector2 offset;  // x east, y north
    float heading;   // degrees
};
constexpr std::array<CheckpointAt, 10> kCheckpoints{{
    {"farm_barn", {-38.5f, 30.5f}, 24},
    {"farm_field_north", {-14.3f, -31.9f}, 24},
    {"farm_field_south", {-1.6f, 43.0f}, 178},
    {"farm_barn", {-0.8f, -19.4f}, 3},
    {"farm_gate", {41.8f, -1.0f}, 90},
    {"road_junction", {15.8f, 92.8f}, 0},
    {"country_mill", {-0.1f, -42.9f}, 0},
    {"road_junction", {15.6f, -95.4f}, 180},
    {"country_orchard", {85.7f, 80.1f}, -133},
    {"country_orchard", {21.9f, 20.7f}, -133},
}};
constexpr Vector3 kGateVolume{16, 6, 8};  // wider than a country road, for a truck off its middle
constexpr float kArchWidth = 17;
constexpr float kArchHeight = 5;
constexpr float kCoinsTime = 2.0f;    // the coins left behind
constexpr float kNoticeTime = 1.5f;   // the "CHECKPOINT" notice
constexpr float kSparkleTime = 1.0f;  // the sparkle round the coins
const Color kArchOrange{0.98f, 0.5f, 0.1f, 1};
const Color kArchWhite{0.95f, 0.95f, 0.92f, 1};
const Color kCoinGold{1, 0.82f, 0.15f, 1};
const Color kSparkleWhite{1, 1, 0.85f, 0.8f};

Prefab Sparkle(Vector3 at) {
    return Prefab("CheckpointSparkle", [at](GameObject& root) {
        root.transform()->set_position(at);
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * 45.0f * Mathf::Deg2Rad;
            GameObject* bit = GameObject::Create("Bit" + std::to_string(i), root.transform());
            bit->transform()->set_localPosition({1.6f * std::cos(angle), 0.4f * static_cast<float>(i % 3), 1.6f * std::sin(angle)});
            AddBoxLook(*bit, {0.15f, 0.15f, 0.15f}, kSparkleWhite);
        }
        root.AddComponent<AutoDestroy>()->DestroyTime = kSparkleTime;
    });
}

// What a taken checkpoint leaves: a ring of coins over it for a moment, the notice
// on the screen while they are there, and a sparkle made with them.
Prefab Coins(Vector3 at, GameObject* notice) {
    Ref<GameObject> shown(notice);
    return Prefab("CheckpointCoins", [at, shown](GameObject& root) {
        root.transform()->set_position(at + Vector3{0, 2.5f, 0});
        for (int i = 0; i < 5; ++i) {
            GameObject* coin = GameObject::Create("Coin" + std::to_string(i), root.transform());
            coin->transform()->set_localPosition({static_cast<float>(i - 2) * 0.9f, 0, 0});
            AddBoxLook(*coin, {0.6f, 0.6f, 0.12f}, kCoinGold);
        }
        root.AddComponent<DestroyAfterSomeTime>()->Time = kCoinsTime;
        root.AddComponent<OnEnableA>()->isvectory = shown;
        root.AddComponent<Scriptlop>()->ischeckenviornment = Sparkle(at + Vector3{0, 1.5f, 0});
    });
}

// A place of the world the props stand by; a world without it is a fault of the build.
Vector3 PlaceOf(Assembly& a, const char* anchor, const std::string& what) {
    Anchor found;
    if (!a.world.Find(anchor, found))
        a.faults.push_back(what + ": the world has no anchor \"" + anchor + "\" to stand by");
    return found.position;
}

GameObject* Checkpoint(Assembly& a, GameObject* chain, int k, GameObject* notice, AudioSource* sound) {
    const CheckpointAt& c = kCheckpoints[static_cast<std::size_t>(k)];
    const std::string name = "Checkpoint" + std::to_string(k);
    const Vector3 at = PlaceOf(a, c.anchor, name) + Vector3{c.offset.x, 0, c.offset.y};
    GameObject* point = a.Obj(name, chain, k == 0);
    point->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, c.heading, 0));
    for (float side : {-1.0f, 1.0f})
        Shape(a, point, side < 0 ? "PostLeft" : "PostRight", {0.4f, kArchHeight, 0.4f},
              {side * kArchWidth / 2, kArchHeight / 2, 0}, kArchWhite);
    Shape(a, point, "Banner", {kArchWidth, 0.9f, 0.2f}, {0, kArchHeight, 0}, kArchOrange);
    GameObject* volume = a.Obj("Pickup", point);
    auto* box = volume->AddComponent<BoxCollider>();
    box->set_size(kGateVolume);
    box->set_center({0, kGateVolume.y / 2, 0});
    box->set_isTrigger(true);
    auto* pick = volume->AddComponent<fh::Test>();
    pick->coins = Coins(at, notice);
    pick->audioss = sound;
    return point;
}

void BuildCheckpointChain(Assembly& a) {
    GameObject* chain = a.Obj("Checkpoints");
    auto* manager = chain->AddComponent<Checkpointmanager>();
    // Off the pick-ups, which go the moment they are taken.
    auto* sound = a.Obj("CheckpointSound", chain)->AddComponent<AudioSource>();
    sound->set_clip(sound::Get(sound::Sound::Coin));
    GameObject* notice = ui::AddToast(a.canvas, "CheckpointNotice", At({0.5f, 1}, {0, -200}, {340, 64}));
    ui::AddText(notice, "Text", "CHECKPOINT", Fill(), ui::kHeading);
    notice->AddComponent<DeactiveDelay>()->LifeTime = kNoticeTime;
    for (int k = 0; k < static_cast<int>(kCheckpoints.size()); ++k)
        manager->ckharray.push_back(Checkpoint(a, chain, k, notice, sound));
}

// ---- the animals standing at the pick-up point, one group per showing

struct Bystanders {
    const char* name;
    Color colour;
    Vector3 size;
    int count;
};
constexpr std::array<Bystanders, 3> kBystanders{{
    {"Hens", {0.95f, 0.93f, 0.88f, 1}, {0.35f, 0.4f, 0.45f}, 4},
    {"Goats", {0.55f, 0.48f, 0.4f, 1}, {0.5f, 0.8f, 1.0f}, 2},
    {"Ducks", {0.95f, 0.85f, 0.2f, 1}, {0.3f, 0.3f, 0.4f}, 3},
}};
constexpr Vector3 kBystandersAt{-8, 0, 5};  // beside the volume, clear of the line-up

void BuildPickUpBystanders(Assembly& a) {
    GameObject* point = a.quests->PickUpPoint.get();
    if (!point) return;
    GameObject* holder = a.Obj("PenAnimals", point);
    holder->transform()->set_localPosition(kBystandersAt);
    auto* turn = holder->AddComponent<RANDOMANIMALS>();
    for (const Bystanders& b : kBystanders) {
        GameObject* group = a.Obj(b.name, holder, false);
        for (int i = 0; i < b.count; ++i)
            Shape(a, group, b.name + std::to_string(i), b.size,
                  {static_cast<float>(i) * 1.3f, b.size.y / 2, static_cast<float>(i % 2) * 0.8f}, b.colour);
        turn->currentPoint.push_back(group);
        turn->animals.push_back(group);
    }
}

// ---- what the first loading scenes hand to the truck

// The truck stands at its line-up marker all through a loading scene: what is put
// there now is where it will hang on the truck.
constexpr Vector3 kWorkLightOnRoof{0, 2.75f, 1.4f};
constexpr float kRainHeight = 12;
const Color kLamp{1, 0.95f, 0.6f, 1};
const Color kCloud{0.55f, 0.58f, 0.62f, 0.85f};
const Color kDrop{0.6f, 0.75f, 0.95f, 0.6f};

JobStats* Quest(Assembly& a, std::size_t i) { return i < a.quests->Jobs.size() ? a.quests->Jobs[i].get() : nullptr; }

void BuildWorkLight(Assembly& a) {
    JobStats* job = Quest(a, 0);
    if (!job || !job->cameraanimals || !job->pickpositionanimal) return;
    const Transform* lineUp = job->pickpositionanimal->transform();
    GameObject* light = a.Obj("WorkLight", job->cameraanimals.get());
    light->transform()->SetPositionAndRotation(lineUp->TransformPoint(kWorkLightOnRoof), lineUp->rotation());
    Shape(a, light, "Lamp", {0.6f, 0.3f, 0.3f}, {}, kLamp);
    light->AddComponent<PlayerWorking>();
}

void BuildRain(Assembly& a) {
    JobStats* job = Quest(a, 1);
    if (!job || !job->cameraanimals || !job->pickpositionanimal) return;
    GameObject* rain = a.Obj("Rain");
    rain->transform()->set_position(job->pickpositionanimal->transform()->position() + Vector3{0, kRainHeight, 0});
    Shape(a, rain, "Cloud", {22, 2.5f, 22}, {}, kCloud);
    for (int i = 0; i < 25; ++i)
        Shape(a, rain, "Drop" + std::to_string(i), {0.06f, 1.4f, 0.06f},
              {static_cast<float>(i % 5 - 2) * 4.0f, -2.5f - static_cast<float>(i % 3) * 3.0f,
               static_cast<float>(i / 5 - 2) * 4.0f},
              kDrop);
    a.Obj("WeatherOverTheField", job->cameraanimals.get())->AddComponent<WeatherSytemJob>()->playerTransform = rain;
}

// ---- the farm's props

// On the barn's front corner, above a truck's roof: it hardens a second after it is up.
constexpr Vector3 kCobwebFromBarn{-11.0f, 4.5f, 10.7f};
// On the fence north of the farm gate, sagging between two posts.
constexpr Vector3 kChainFromGate{-8.0f, 1.2f, 6.5f};
constexpr float kChainLength = 5.5f;
constexpr float kChainSag = 0.45f;
constexpr int kChainLinks = 9;
const Color kWeb{0.95f, 0.95f, 0.97f, 0.7f};
const Color kIron{0.25f, 0.25f, 0.27f, 1};
constexpr Vector3 kLinkSize{0.1f, 0.1f, 0.55f};

void BuildCobweb(Assembly& a) {
    GameObject* web = a.Obj("Cobweb");
    web->transform()->set_position(PlaceOf(a, "farm_barn", "Cobweb") + kCobwebFromBarn);
    auto* box = web->AddComponent<BoxCollider>();
    box->set_size({2.4f, 2.4f, 0.1f});
    box->set_enabled(false);
    GameObject* strands = a.Obj("Strands", web);
    for (int i = 0; i < 4; ++i) {
        GameObject* strand = Shape(a, strands, "Strand" + std::to_string(i), {2.6f, 0.03f, 0.03f}, {}, kWeb);
        strand->transform()->set_localRotation(Quaternion::Euler(0, 0, 45.0f * static_cast<float>(i)));
    }
    strands->AddComponent<AnimationEventReciever>();
}

Prefab ChainLink() {
    return Prefab("ChainLink", [](GameObject& root) { AddBoxLook(root, kLinkSize, kIron); });
}

void BuildGateChain(Assembly& a) {
    GameObject* go = a.Obj("GateChain");
    const Vector3 from = PlaceOf(a, "farm_gate", "GateChain") + kChainFromGate;
    go->transform()->set_position(from);
    auto* chain = go->AddComponent<ChainContainer>();
    chain->linkTemplate = ChainLink();
    for (int i = 0; i < kChainLinks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kChainLinks - 1);
        // A parabola through both ends, lowest in the middle.
        const Vector3 at{0, -kChainSag * 4 * t * (1 - t), t * kChainLength};
        GameObject* link = a.Obj("Link" + std::to_string(i), go);
        link->transform()->set_localPosition(at);
        AddBoxLook(*link, kLinkSize, kIron);
        chain->Links.push_back(link->transform());
    }
    chain->target = chain->Links.back();
    // Laid out once here: nothing moves the chain afterwards.
    chain->UpdateRotation();
}

}  // namespace

void BuildCheckpoints(Assembly& a) {
    BuildFailVolumes(a);
    BuildCheckpointChain(a);
    BuildPickUpBystanders(a);
    BuildWorkLight(a);
    BuildRain(a);
    BuildCobweb(a);
    BuildGateChain(a);
}

}  // namespace fh::content::level::detail
