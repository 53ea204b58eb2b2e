#pragma once

namespace fh {

class Camera;
class GameObject;

// What the game controller asks of the map screen: follow the object the player
// controls, seen through that object's camera. The map screen implements it; the
// game controller reaches it through its designer field.
class IMapScreen {
public:
    virtual ~IMapScreen() = default;
    virtual void set_player(GameObject* player) = 0;
    virtual void set_camera(Camera* camera) = 0;
};

}  // namespace fh
