#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InFrame.h"
#include "level/GameManager.h"
#include "navigation/mapPathCreator.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/navigation/NavFixture.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/physics/BoxCollider.h"

namespace fh::test {

// The walled 20 x 20 m navmesh ground with a ground collider under it, a game
// controller whose active player is a truck 1 m above the ground at (-6, 5),
// a route line builder with its two lines, and a pick-up point at (6, 5) on the
// far side of the wall. The truck's ray sees only the ground's layer.
class RouteFixture : public NavFixture {
protected:
    static constexpr int kGroundLayer = 8;
    static constexpr Vector3 kMapOffset{0, -115, 0};
    static constexpr Vector3 kRoadOffset{0, 0.2f, 0};

    void SetUp() override {
        NavFixture::SetUp();
        BuildWalledGround();
        ASSERT_TRUE(nav->BakeNow(scene()));
        GroundCollider("Ground collider", {0, -0.1f, 0}, {20, 0.2f, 20});
        game = Create("GameManager")->AddComponent<GameManager>();
        truck = At("Truck", {-6, 1, 5});
        game->ActivePlayer = truck;
        end = At("PickUpPoint", {6, 0, 5});
        mapLine = Create("MapLine")->AddComponent<LineRenderer>();
        roadLine = Create("RoadLine")->AddComponent<LineRenderer>();
        builder = Create("RouteLine")->AddComponent<mapPathCreator>();
        builder->lineRenderer = mapLine;
        builder->onRoadLineRenderer = roadLine;
        builder->lineOffset = kMapOffset;
        builder->RoadlineOffset = kRoadOffset;
        builder->rayCastDistance = 5;
        builder->_LayerMask = 1 << kGroundLayer;
        game->MapTarget = builder;
        inFrame = Create("Caller")->AddComponent<InFrame>();
        Step();
    }

    GameObject* At(std::string name, Vector3 p) {
        GameObject* go = Create(std::move(name));
        go->transform()->set_position(p);
        return go;
    }
    GameObject* GroundCollider(std::string name, Vector3 centre, Vector3 size) {
        GameObject* go = At(std::move(name), centre);
        go->set_layer(kGroundLayer);
        go->AddComponent<BoxCollider>()->set_size(size);
        return go;
    }
    // The route the navmesh gives between two points right now.
    static std::vector<Vector3> Route(Vector3 from, Vector3 to) {
        NavMeshPath path;
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
        return path.corners;
    }
    static std::vector<Vector3> Shifted(std::vector<Vector3> points, Vector3 by) {
        for (Vector3& p : points) p += by;
        return points;
    }
    // Aims the route as the quest sequence does: the end field, then the game
    // controller re-aims it every frame while navigation is on.
    void AimAs(GameObject* target) {
        RouteTarget::SetEnd(game->MapTarget, target);
        game->MapNavigationActive = true;
    }

    GameManager* game = nullptr;
    GameObject* truck = nullptr;
    GameObject* end = nullptr;
    LineRenderer* mapLine = nullptr;
    LineRenderer* roadLine = nullptr;
    mapPathCreator* builder = nullptr;
    InFrame* inFrame = nullptr;
};

}  // namespace fh::test
