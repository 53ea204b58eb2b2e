#pragma once
#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace fh {

// Runs one hook of a component; an exception is written to the log and the frame
// goes on, as one faulty component must not stop the game.
template <class F>
void Safely(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + hook + " of \"" + c.name() + "\": " + e.what());
    }
}

}  // namespace fh
