#include "story/Startingcutscen.h"

namespace fh {

// Out of line so the holder is a type of its own library, as the other story components are.
Startingcutscen::Startingcutscen() = default;

}  // namespace fh
