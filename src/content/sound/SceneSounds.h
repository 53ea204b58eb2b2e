#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound/SoundBank.h"
#include "platform/audio/AudioClip.h"

namespace fh {
class AudioSource;
class Button;
class GameObject;
class MusicPlayer;
class Scene;
class SoundManager;
}  // namespace fh

// Putting the bank's sounds into a scene.
namespace fh::content::sound {

// Music sits under the game's own sounds.
inline constexpr float kMusicVolume = 0.35f;

// The scene's sound manager, under `parent` (a root object when null), with the
// bank's clips and its win-sound object (which hides itself when the sound is over).
SoundManager* AddSoundManager(Scene& scene, GameObject* parent);
// A hidden object that plays `sound` once each time it is shown and hides itself
// when the sound is over, so it can be shown again.
GameObject* AddSoundOnShow(Scene& scene, GameObject* parent, const char* name, Sound sound);
// The scene's music: a player named "Music" under `parent` (a root object when
// null) going through `playlist` from its first track, under the game's own sounds.
MusicPlayer* AddMusicPlayer(Scene& scene, GameObject* parent, std::vector<AudioClipPtr> playlist);
// A looping sound on `go`, silent until something turns it up (engines, rotors).
AudioSource* AddLoop(GameObject& go, Sound sound);

// `button` clicks through the sound manager when pressed.
Button* AddClick(Button* button);
// Every button under `root` (hidden ones too) with one of these names clicks when
// pressed. Returns the names no button has: a content error for the caller.
std::vector<std::string> AddClicks(GameObject& root, std::initializer_list<std::string_view> names);

}  // namespace fh::content::sound
