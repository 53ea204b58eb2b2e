#include "startup/ROL.h"

namespace fh {

ROL::ROL() = default;

}  // namespace fh
