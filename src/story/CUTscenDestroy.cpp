#include "story/CUTscenDestroy.h"

namespace fh {

// Out of line so the holder is a type of its own library, as the other story components are.
CUTscenDestroy::CUTscenDestroy() = default;

}  // namespace fh
