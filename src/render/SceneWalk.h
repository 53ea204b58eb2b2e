#pragma once
#include <cstddef>
#include <vector>

namespace fh {
class Engine;
class GameObject;
class LineRenderer;
class Renderer;
}  // namespace fh

namespace fh::render {

// What the loaded scenes hold to be drawn this frame: enabled renderers with a
// mesh and enabled lines with points, of objects active in the hierarchy. The
// walk skips hidden subtrees whole and keeps its lists between frames.
class SceneWalk {
public:
    void Collect(const Engine& engine);
    const std::vector<const Renderer*>& renderers() const { return renderers_; }
    const std::vector<const LineRenderer*>& lines() const { return lines_; }
    size_t objectsVisited() const { return visited_; }

private:
    void Visit(const GameObject& go);

    std::vector<const GameObject*> stack_;
    std::vector<const Renderer*> renderers_;
    std::vector<const LineRenderer*> lines_;
    size_t visited_ = 0;
};

}  // namespace fh::render
