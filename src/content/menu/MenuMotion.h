#pragma once

namespace fh::content::menu::detail {

struct MenuBuild;

// What moves on the menu's screens besides the models: the news ticker on the
// loading screen, the slider along the animal gallery's list, and the main
// menu's tagline, which starts over from its first line each time the main menu
// comes back. Runs after the windows it dresses are built.
void BuildMotion(MenuBuild& b);

}  // namespace fh::content::menu::detail
