#pragma once
#include <string_view>

#include "content/level/LevelParts.h"
#include "platform/audio/AudioClip.h"

namespace fh {
class AudioSource;
class Image;
class Text;
}  // namespace fh

// The road rules' pieces of the level build, shared by its files. Not for use
// outside src/content/level.
namespace fh::content::level::detail {

// A spoken phrase made in code: a buzzing voice shaped into vowels and
// consonants letter by letter, falling in pitch to the end. This engine's copy
// is made the first time a phrase is asked for, then shared.
AudioClipPtr RoadVoice(std::string_view phrase);

// The road rules' parts of the screen, on the level's canvas.
struct RoadPanels {
    Image* noticePicture = nullptr;  // the notice panel: its picture, text and the panel itself
    Text* noticeText = nullptr;
    GameObject* noticeShown = nullptr;
    Image* arrowPicture = nullptr;   // the turn arrow panel
    Text* arrowText = nullptr;
    AudioSource* voice = nullptr;    // speaks the turn arrows' clips
    GameObject* held = nullptr;      // shown while a barrier holds the player
    Text* countdown = nullptr;       // the barrier's count
};
RoadPanels BuildRoadPanels(Assembly& a);

// The picture names of the notices (by picture index, 0 to 18) and the arrows
// (0 to 3); the panels draw a picture for each.
std::string_view NoticePicture(int index);
std::string_view ArrowPicture(int index);

}  // namespace fh::content::level::detail
