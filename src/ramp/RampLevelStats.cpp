#include "ramp/RampLevelStats.h"
