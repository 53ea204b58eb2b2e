#pragma once
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fh {

// The engine's service S for a component that cannot work without it; null, with
// the error line "<who>: this engine has no <what>", on an engine that lacks it.
template <class S>
S* RequiredService(std::string_view who, std::string_view what) {
    S* service = Engine::Get().GetService<S>();
    if (!service) Debug::LogError(std::string(who) + ": this engine has no " + std::string(what));
    return service;
}

}  // namespace fh
