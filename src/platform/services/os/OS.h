#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// The game's view of the operating system, through the running engine.
namespace fh::OS {

// Opens a web address in the browser (recorded in headless runs). False, with a
// log line, for a refused address or without the OS service.
bool OpenURL(std::string_view url);
// Asks the engine to end the run after this frame.
void Quit();
// Keeps the screen from dimming while the game runs.
void KeepScreenAwake(bool on);
bool screenAwake();
// The build's project version, e.g. "1.0.0".
std::string Version();
// The folder where the game keeps its files.
std::filesystem::path persistentDataPath();

}  // namespace fh::OS
