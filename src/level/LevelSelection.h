#pragma once

namespace fh {

class Object;

// The level number chosen in the menu, as the menu controller holds it. The menu
// controller implements this and registers itself when it is created.
class ILevelSelection {
public:
    virtual ~ILevelSelection() = default;
    virtual int chosenLevel() const = 0;
    virtual void set_chosenLevel(int level) = 0;
};

// The last menu controller created. Its level number stays readable and writable
// after the menu scene is gone: the level scene reads it at launch and raises it
// when the player moves on. Until a menu controller has registered (the level
// scene started on its own), the level scene keeps its own number, from 0, and
// says so in a trace line ("level").
namespace LevelSelection {

void Register(Object& owner, ILevelSelection& selection);
// The last registered controller, also after its scene is gone; null if none.
ILevelSelection* Last();

int currentlevel();
void set_currentlevel(int level);

}  // namespace LevelSelection

}  // namespace fh
