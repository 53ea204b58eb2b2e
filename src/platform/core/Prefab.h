#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace fh {

class GameObject;
class Transform;

// A named template: a factory that fills a fresh root object with its components
// and children. Designer "template" fields hold these; Instantiate copies them.
class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab() = default;
    Prefab(std::string name, Builder build)
        : def_(std::make_shared<Def>(Def{std::move(name), std::move(build)})) {}

    const std::string& name() const;
    explicit operator bool() const { return def_ != nullptr; }
    void Build(GameObject& root) const;

private:
    struct Def {
        std::string name;
        Builder build;
    };
    std::shared_ptr<const Def> def_;
};

// Copies a prefab into the active scene (or under `parent`); the copy's components
// get Awake and OnEnable before this returns, as one unit. Null for an empty prefab.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace fh
