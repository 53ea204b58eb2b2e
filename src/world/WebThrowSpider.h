#pragma once
#include "world/WebThrowBase.h"

namespace fh {

// The web throw of a character whose animation controller is set by the scene,
// if at all.
class WebThrowSpider : public WebThrowBase {};

}  // namespace fh
