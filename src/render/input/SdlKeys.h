#pragma once
#include <SDL.h>

#include "platform/input/Input.h"

namespace fh {

// The game's key for an SDL key event: by the key's meaning on the player's layout
// (a "Z" key types Z, wherever it sits), and by its place on the keyboard when the
// layout has no such key (a Cyrillic layout's letters are their Latin places).
// KeyCode::None for keys the game has no name for.
KeyCode KeyFromSdl(const SDL_Keysym& key);

}  // namespace fh
