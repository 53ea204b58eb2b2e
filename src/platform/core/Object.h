#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace fh {

class GameObject;

// Base of everything a scene owns (objects and components). Destroying one marks
// it at once and releases it at the end of the frame; handles then read empty.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void set_name(std::string n) { name_ = std::move(n); }
    uint64_t GetInstanceID() const { return id_; }

    // True from the moment Destroy takes effect (end of frame, or at once for scene unloads).
    bool destroyed() const { return destroyed_; }

    // Destroys an object or component after `delay` seconds of scaled time (0: end of this frame).
    static void Destroy(Object* target, float delay = 0.0f);
    static void DontDestroyOnLoad(GameObject* target);

protected:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    uint64_t id_ = 0;
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

}  // namespace fh
