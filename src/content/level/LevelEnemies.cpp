// The level's armed characters: groups of quest enemies, mobsters and police
// enemies standing beside some quests' targets (enemies.json).
//
// Who puts a pooled enemy back: each group carries an EnemyRespawner. The
// enemies are made hidden; the group shows them at their posts when the player
// comes within reach of it (and is not right beside a post), chasing from there.
// A dead enemy's reset hides it; the group stands it at its post again once it
// has been hidden a while and the player is not looking on from close by. When
// the player is far away the group takes its enemies back in, so nobody runs
// across the whole map after the player and the far groups cost nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/level/EnemiesTable.h"
#include "content/level/EnemyKit.h"
#include "content/level/Figures.h"
#include "content/level/LevelParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "world/EnemyAI.h"
#include "world/EnemyHealth.h"
#include "world/EnemyRespawner.h"

namespace fh::content::level::detail {

namespace {

constexpr float kSpacing = 2.5f;  // between the enemies of a group, side by side
constexpr float kVerge = 2.5f;    // kept clear beyond a road's edge
constexpr int kVergePasses = 3;   // a corner between two roads may need a second push
// The group's keeper.
constexpr float kRespawnDelay = 25.0f;
constexpr float kPlayerDistance = 45.0f;
constexpr float kShowDistance = 170.0f;
constexpr float kHideDistance = 260.0f;

FigureLook LookOf(EnemyKind kind) {
    FigureLook look;
    look.wearsHat = true;
    switch (kind) {
        case EnemyKind::Quest:  // red jacket, black trousers and cap
            look.shirt = {0.62f, 0.1f, 0.1f, 1};
            look.trousers = {0.1f, 0.1f, 0.1f, 1};
            look.hat = {0.08f, 0.08f, 0.08f, 1};
            break;
        case EnemyKind::Mobster:  // dark suit and hat
            look.shirt = {0.14f, 0.14f, 0.16f, 1};
            look.trousers = {0.2f, 0.2f, 0.22f, 1};
            look.hat = {0.3f, 0.22f, 0.12f, 1};
            break;
        case EnemyKind::Police:  // blue shirt, navy trousers and cap
            look.shirt = {0.2f, 0.38f, 0.85f, 1};
            look.trousers = {0.06f, 0.08f, 0.22f, 1};
            look.hat = {0.06f, 0.08f, 0.22f, 1};
            break;
    }
    return look;
}

const char* NameOf(EnemyKind kind) {
    switch (kind) {
        case EnemyKind::Quest: return "QuestEnemy";
        case EnemyKind::Mobster: return "MobsterEnemy";
        case EnemyKind::Police: return "PoliceEnemy";
    }
    return "Enemy";
}

// The template of one kind of enemy: its figure in the kind's clothes, armed.
Prefab EnemyTemplate(std::shared_ptr<FigureMeshes> meshes, EnemyKind kind) {
    return Prefab(NameOf(kind), [meshes, kind](GameObject& root) {
        EnemyKitOptions o;
        o.look = LookOf(kind);
        o.questEnemy = kind == EnemyKind::Quest;
        o.mobster = kind == EnemyKind::Mobster;
        o.police = kind == EnemyKind::Police;
        Figure figure = AddFigure(*meshes, root, "CharacterModel", o.look);
        AddEnemyKit(*meshes, root, figure, o);
    });
}

Vector2 Flat(Vector3 p) { return {p.x, p.z}; }

// A spot on a road (or on its verge) moves out sideways to beside it.
Vector3 OffTheRoads(Vector3 p, const RoadNetwork& roads) {
    Vector2 at = Flat(p);
    for (int pass = 0; pass < kVergePasses; ++pass) {
        bool moved = false;
        for (const RoadEdge& road : roads.edges()) {
            const float clear = road.width * 0.5f + kVerge;
            for (size_t i = 0; i + 1 < road.points.size(); ++i) {
                const Vector2 a = road.points[i], b = road.points[i + 1];
                const Vector2 ab = b - a;
                const float len2 = Vector2::Dot(ab, ab);
                if (len2 < 1e-6f) continue;
                const float t = std::clamp(Vector2::Dot(at - a, ab) / len2, 0.0f, 1.0f);
                const Vector2 closest = a + ab * t;
                const float d = Vector2::Distance(at, closest);
                if (d >= clear) continue;
                const Vector2 side = d > 1e-3f ? (at - closest) * (1.0f / d) : Vector2{-ab.y, ab.x}.normalized();
                at = closest + side * clear;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return {at.x, p.y, at.y};
}

// The group faces the place it guards.
Quaternion Facing(Vector3 from, Vector3 target, float fallbackYaw) {
    Vector3 to = target - from;
    to.y = 0;
    if (to.sqrMagnitude() < 1.0f) return Quaternion::Euler(0, fallbackYaw, 0);
    return Quaternion::LookRotation(to.normalized());
}

void BuildGroup(Assembly& a, GameObject* parent, int index, const EnemyGroupEntry& entry, const Prefab& kind) {
    const MarkerPlace place = a.Place(entry.place);
    const Vector3 middle = OffTheRoads(place.position, a.world.roads());
    const Vector3 target = a.Place(entry.target).position;
    const Quaternion facing = Facing(middle, target, place.yaw);
    GameObject* group = a.Obj("EnemyGroup" + std::to_string(index), parent);
    group->transform()->SetPositionAndRotation(middle, facing);
    auto* keeper = group->AddComponent<EnemyRespawner>();
    keeper->RespawnDelay = kRespawnDelay;
    keeper->PlayerDistance = kPlayerDistance;
    keeper->ShowDistance = kShowDistance;
    keeper->HideDistance = kHideDistance;
    const Vector3 across = facing * Vector3::right();
    for (int i = 0; i < entry.count; ++i) {
        const float side = (static_cast<float>(i) - static_cast<float>(entry.count - 1) * 0.5f) * kSpacing;
        const Vector3 post = OffTheRoads(middle + across * side, a.world.roads());
        GameObject* enemy = a.Obj(kind.name() + std::to_string(i), group, false);
        enemy->transform()->SetPositionAndRotation(post, facing);
        kind.Build(*enemy);
        auto* health = enemy->GetComponent<EnemyHealth>();
        health->Health = entry.health;
        keeper->Enemies.emplace_back(health);
    }
}

}  // namespace

void BuildEnemies(Assembly& a) {
    std::vector<std::string> errors;
    std::optional<EnemiesTable> table = ReadBuiltInEnemiesTable(a.table, a.world, errors);
    if (!table) {
        a.faults.insert(a.faults.end(), errors.begin(), errors.end());
        return;
    }
    // One set of body-part meshes for every enemy of the level.
    auto meshes = std::make_shared<FigureMeshes>();
    // By EnemyKind.
    const std::array<Prefab, 3> templates{EnemyTemplate(meshes, EnemyKind::Quest),
                                          EnemyTemplate(meshes, EnemyKind::Mobster),
                                          EnemyTemplate(meshes, EnemyKind::Police)};
    GameObject* root = a.Obj("Enemies");
    for (size_t i = 0; i < table->groups.size(); ++i) {
        const EnemyGroupEntry& entry = table->groups[i];
        BuildGroup(a, root, static_cast<int>(i), entry, templates[static_cast<size_t>(entry.kind)]);
    }
}

}  // namespace fh::content::level::detail
