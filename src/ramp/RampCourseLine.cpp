#include "ramp/RampCourseLine.h"
