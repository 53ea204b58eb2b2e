#include "level/JobStats.h"

namespace fh {

JobStats::JobStats() = default;

}  // namespace fh
