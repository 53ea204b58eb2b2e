// The road rules of the level: a traffic light at every city junction, speed
// checks on the country roads, animal-crossing barriers on the farm road, and
// road notices and turn arrows along the way, placed from data/roadrules.json
// by road name and the fraction of the road's length. Each is a trigger volume
// across the road with its component; their screen parts are the road panels.
// Nothing here collides: a pole or an arm never stands in a vehicle's way.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "common/Layers.h"
#include "content/data/DataTables.h"
#include "content/data/TableField.h"
#include "content/level/RoadRules.h"
#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "story/Arrowmanager.h"
#include "story/Barrierstop.h"
#include "story/NotificationGame.h"
#include "story/SpeedvoilationTicket.h"
#include "story/TrafficLights.h"

namespace fh::content::level::detail {

namespace {

constexpr std::string_view kTable = "roadrules.json";
constexpr float kVolumeHeight = 4;
constexpr float kRoadY = 0.06f;
// Volumes across the road: as long along it as this.
constexpr float kCheckLength = 6;
constexpr float kBarrierLength = 8;  // a vehicle stops about 4 m short of the arm
constexpr float kSignLength = 8;

constexpr Color kPole{0.25f, 0.26f, 0.28f, 1};
constexpr Color kHousing{0.08f, 0.08f, 0.09f, 1};
constexpr Color kRedLamp{1.0f, 0.12f, 0.10f, 1};
constexpr Color kYellowLamp{1.0f, 0.80f, 0.10f, 1};
constexpr Color kGreenLamp{0.15f, 1.0f, 0.35f, 1};
constexpr Color kArm{0.95f, 0.95f, 0.92f, 1};
constexpr Color kArmStripe{0.85f, 0.12f, 0.10f, 1};
constexpr Color kCow{0.95f, 0.93f, 0.88f, 1};
constexpr Color kCowPatch{0.12f, 0.10f, 0.10f, 1};

// A place on a road: its centre line at some fraction of its length, the way
// the road runs there (degrees about y, 0 along +z) and its width.
struct Spot {
    Vector3 at;
    float yaw = 0;
    float width = 0;
};

const RoadEdge* FindRoad(const RoadNetwork& roads, std::string_view name) {
    for (const RoadEdge& e : roads.edges())
        if (e.name == name) return &e;
    return nullptr;
}

Spot Along(const RoadEdge& road, float fraction) {
    float left = road.Length() * fraction;
    for (size_t i = 1; i < road.points.size(); ++i) {
        const Vector2 a = road.points[i - 1], b = road.points[i];
        const float length = Vector2::Distance(a, b);
        if (left > length && i + 1 < road.points.size()) {
            left -= length;
            continue;
        }
        const Vector2 d = (b - a).normalized();
        const Vector2 p = Vector2::Lerp(a, b, length > 0 ? left / length : 0);
        return {{p.x, kRoadY, p.y}, std::atan2(d.x, d.y) * 57.29578f, road.width};
    }
    return {};
}

// One entry of the table: a road and where along it.
struct Placed {
    Spot spot;
    TableField field;
};

Placed PlaceOf(const TableField& entry, const RoadNetwork& roads) {
    const TableField road = entry["road"];
    const std::string name = road.String();
    const RoadEdge* edge = FindRoad(roads, name);
    if (!edge) road.Fail("no road \"" + name + "\" in the world");
    return {Along(*edge, entry["at"].Number(0, 1)), entry};
}

class RoadRulesBuild {
public:
    RoadRulesBuild(Assembly& a, const TableField& table) : a_(a), table_(table), roads_(a.world.roads()) {}

    void Build() {
        group_ = a_.Obj("RoadRules");
        panels_ = BuildRoadPanels(a_);
        BuildLights();
        for (const TableField& e : table_["speedChecks"].Items(1)) SpeedCheck(PlaceOf(e, roads_));
        int n = 0;
        for (const TableField& e : table_["barriers"].Items(1)) Barrier(PlaceOf(e, roads_), n++);
        for (const TableField& e : table_["notices"].Items(1)) Notice(PlaceOf(e, roads_));
        for (const TableField& e : table_["arrows"].Items(1)) Arrow(PlaceOf(e, roads_));
    }

private:
    // A place under its kind's group ("TrafficLights", "Barriers", ...), made on first use.
    GameObject* Site(const char* group, std::string name, const Spot& s) {
        Transform* found = group_->transform()->Find(group);
        GameObject* parent = found ? found->gameObject() : a_.Obj(group, group_);
        GameObject* go = a_.Obj(std::move(name), parent);
        go->transform()->SetPositionAndRotation(s.at, Quaternion::Euler(0, s.yaw, 0));
        return go;
    }
    // A trigger across the road, `length` along it.
    GameObject* Volume(GameObject* parent, std::string name, float width, float length) {
        GameObject* go = a_.Obj(std::move(name), parent);
        go->set_layer(layers::kRoadRules);
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size({width, kVolumeHeight, length});
        box->set_center({0, kVolumeHeight / 2, 0});
        box->set_isTrigger(true);
        return go;
    }

    // ---- traffic lights: where three or more city streets meet

    static bool CityStreet(const RoadEdge& e) {
        return e.name.starts_with("CityEastWest") || e.name.starts_with("CityNorthSouth");
    }

    void BuildLights() {
        const std::vector<TableField> times = table_["lights"]["times"].Items(1);
        int made = 0;
        for (const RoadNode& node : roads_.nodes()) {
            int streets = 0;
            float width = 0;
            for (int e : node.edges) {
                const RoadEdge& edge = roads_.edges()[static_cast<size_t>(e)];
                if (!CityStreet(edge)) continue;
                ++streets;
                width = edge.width;
            }
            if (streets < 3) continue;
            Light({{node.position.x, kRoadY, node.position.y}, 0, width}, times[static_cast<size_t>(made) % times.size()],
                  made);
            ++made;
        }
    }

    void Light(const Spot& s, const TableField& time, int index) {
        GameObject* site = Site("TrafficLights", "Junction" + std::to_string(index), s);
        GameObject* zone = Volume(site, "TrafficLight", s.width, s.width);
        auto* light = zone->AddComponent<TrafficLights>();
        const std::vector<TableField> t = time.Items(3);
        light->RedTime = t[0].Number(0.1f, 600);
        light->GreenTime = t[1].Number(0.1f, 600);
        light->DelayTime = t[2].Number(0.1f, 60);
        // On the pavement at the junction's north-east corner, facing every way.
        const float corner = s.width / 2 + 1.5f;
        GameObject* pole = a_.Obj("Pole", site);
        pole->transform()->set_localPosition({corner, 0, corner});
        Shape(a_, pole, "Post", {0.25f, 4.4f, 0.25f}, {0, 2.2f, 0}, kPole);
        light->redlightobject = Shape(a_, pole, "Housing", {0.7f, 2.0f, 0.7f}, {0, 4.6f, 0}, kHousing);
        light->Red = Shape(a_, pole, "Red", {0.8f, 0.5f, 0.8f}, {0, 5.25f, 0}, kRedLamp);
        light->Yellow = Shape(a_, pole, "Yellow", {0.8f, 0.5f, 0.8f}, {0, 4.6f, 0}, kYellowLamp);
        light->Green = Shape(a_, pole, "Green", {0.8f, 0.5f, 0.8f}, {0, 3.95f, 0}, kGreenLamp);
    }

    // ---- speed checks: a camera on a post at the right of the road

    void SpeedCheck(const Placed& p) {
        GameObject* site = Site("SpeedChecks", "SpeedCheck" + std::to_string(checks_++), p.spot);
        Volume(site, "SpeedvoilationTicket", p.spot.width, kCheckLength)->AddComponent<SpeedvoilationTicket>();
        const float side = p.spot.width / 2 + 1.2f;
        Shape(a_, site, "Post", {0.18f, 3.2f, 0.18f}, {side, 1.6f, 0}, kPole);
        Shape(a_, site, "Camera", {0.5f, 0.4f, 0.8f}, {side, 3.3f, 0}, {0.85f, 0.85f, 0.8f, 1});
        Shape(a_, site, "LimitSign", {0.08f, 0.8f, 0.8f}, {side, 2.4f, 1.0f}, kArmStripe);
    }

    // ---- barriers: posts, an arm up (idle) or across (animals crossing), cows

    void Barrier(const Placed& p, int index) {
        GameObject* site = Site("Barriers", "AnimalCrossing" + std::to_string(index), p.spot);
        const float half = p.spot.width / 2;
        Shape(a_, site, "PostLeft", {0.3f, 1.4f, 0.3f}, {-half - 0.6f, 0.7f, 0}, kPole);
        Shape(a_, site, "PostRight", {0.3f, 1.4f, 0.3f}, {half + 0.6f, 0.7f, 0}, kPole);
        GameObject* idle = a_.Obj("animalcrossingobject", site);
        Shape(a_, idle, "ArmUp", {0.25f, p.spot.width, 0.25f}, {-half - 0.6f, 1.4f + half, 0}, kArm);
        Shape(a_, idle, "Sign", {0.9f, 0.9f, 0.08f}, {half + 0.6f, 2.0f, 0}, {0.98f, 0.78f, 0.12f, 1});
        GameObject* crossing = a_.Obj("animalcrossing", site, false);
        Shape(a_, crossing, "ArmDown", {p.spot.width + 1.2f, 0.25f, 0.25f}, {0, 1.2f, 0}, kArm);
        for (int i = -1; i <= 1; ++i) Shape(a_, crossing, "Stripe", {0.5f, 0.27f, 0.27f}, {i * 2.0f, 1.2f, 0}, kArmStripe);
        for (int i = 0; i < 3; ++i) {
            const float x = -half + 1.2f + static_cast<float>(i) * (p.spot.width - 2.4f) / 2;
            GameObject* cow = Shape(a_, crossing, "Cow", {1.8f, 1.2f, 0.8f}, {x, 1.0f, 0}, kCow);
            Shape(a_, cow, "Patch", {0.6f, 0.5f, 0.82f}, {0.2f, 0.2f, 0}, kCowPatch);
        }
        GameObject* zone = Volume(site, "Barrierstop", p.spot.width + 1, kBarrierLength);
        auto* barrier = zone->AddComponent<Barrierstop>();
        barrier->isnumber = panels_.countdown;
        barrier->continuebuttonAA = panels_.held;
        barrier->animalcrossing = crossing;
        barrier->animalcrossingobject = idle;
        barrier->barrier = a_.Obj("Arm", site)->AddComponent<Animator>();
    }

    // ---- notices and arrows: a plate on a post at the right of the road

    GameObject* SignPost(GameObject* site, const Spot& s, Color plate) {
        const float side = s.width / 2 + 1.0f;
        Shape(a_, site, "Post", {0.12f, 2.4f, 0.12f}, {side, 1.2f, 0}, kPole);
        return Shape(a_, site, "Plate", {0.08f, 1.0f, 1.4f}, {side, 2.6f, 0}, plate);
    }

    void Notice(const Placed& p) {
        const TableField field = p.field["notice"];
        const std::string flag = field.String();
        const NotificationGame::Notice* chosen = nullptr;
        for (const auto& n : NotificationGame::Notices())
            if (n.name == flag) chosen = &n;
        if (!chosen) field.Fail("no notice \"" + flag + "\"");
        GameObject* site = Site("RoadNotices", "Notice_" + flag, p.spot);
        SignPost(site, p.spot, {0.98f, 0.78f, 0.12f, 1});
        GameObject* zone = Volume(site, "NotificationGame", p.spot.width + 2, kSignLength);
        auto* notice = zone->AddComponent<NotificationGame>();
        notice->*(chosen->flag) = true;
        notice->nodtificationimage = panels_.noticePicture;
        notice->notificationtext = panels_.noticeText;
        notice->isactivee = panels_.noticeShown;
        for (int i = 0; i < NotificationGame::kNoticeCount; ++i) {
            notice->spritesnotifications.push_back({std::string(NoticePicture(i)), {84, 84}});
            notice->soundsnotifications.push_back(RoadVoice(NotificationGame::Notices()[static_cast<size_t>(i)].text));
        }
        notice->notificationsaudiosource = panels_.voice;
        a_.game->notification.push_back(zone);
    }

    void Arrow(const Placed& p) {
        const TableField field = p.field["turn"];
        const std::string flag = field.String();
        const Arrowmanager::Direction* chosen = nullptr;
        for (const auto& d : Arrowmanager::Directions())
            if (d.name == flag) chosen = &d;
        if (!chosen) field.Fail("no turn \"" + flag + "\"");
        GameObject* site = Site("TurnArrows", "Arrow" + std::to_string(arrows_++) + "_" + flag, p.spot);
        SignPost(site, p.spot, {0.16f, 0.42f, 0.86f, 1});
        GameObject* zone = Volume(site, "Arrowmanager", p.spot.width + 2, kSignLength);
        auto* arrow = zone->AddComponent<Arrowmanager>();
        arrow->*(chosen->flag) = true;
        arrow->arrows = panels_.arrowPicture;
        arrow->textturn = panels_.arrowText;
        for (const auto& d : Arrowmanager::Directions()) {
            arrow->spritesarrows.push_back({std::string(ArrowPicture(d.index)), {84, 84}});
            arrow->soundsarrows.push_back(RoadVoice(d.text));
        }
        arrow->arrowaudiosource = panels_.voice;
    }

    Assembly& a_;
    const TableField& table_;
    const RoadNetwork& roads_;
    GameObject* group_ = nullptr;
    RoadPanels panels_;
    int checks_ = 0;
    int arrows_ = 0;
};

}  // namespace

void BuildRoadRules(Assembly& a) {
    std::optional<std::string_view> text = data::Table(kTable, a.faults);
    if (!text) return;
    try {
        const nlohmann::json json = TableField::Parse(*text, kTable);
        const TableField table(json, kTable);
        RoadRulesBuild(a, table).Build();
        // The rules watch the player's vehicle: passing traffic would only fill the log.
        Physics::IgnoreLayerCollision(layers::kTraffic, layers::kRoadRules);
    } catch (const TableError& e) {
        a.faults.push_back(e.what());
    }
}

}  // namespace fh::content::level::detail
