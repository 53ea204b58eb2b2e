#include "common/ROL.h"

namespace fh {

ROL::ROL() = default;

}  // namespace fh
