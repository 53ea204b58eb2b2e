/*
 * Builds a scene's audio objects from the sound bank: the manager with its clips, a win sound that
 * plays on being shown, music, loops and button clicks. The pieces are handed back so the caller
 * can place or drive them. AddSoundManager gets its win sound from AddSoundOnShow, and AddClicks
 * wires the buttons it finds through AddClick.
 */
#include "content/sound/SceneSounds.h"

#include <algorithm>
#include <utility>

#include "common/AutoDeactivate.h"
#include "common/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace fh::content::sound {

SoundManager* AddSoundManager(Scene& scene, GameObject* parent) {
    GameObject* go = scene.CreateGameObject("SoundManager", parent ? parent->transform() : nullptr);
    auto* source = go->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    auto* manager = go->AddComponent<SoundManager>();
    manager->AudioPlayer = source;
    manager->ButtonClickSound = Get(Sound::Click);
    manager->EnterTriggerSound = Get(Sound::Chime);
    manager->LeftFootSound = Get(Sound::LeftFoot);
    manager->RightFootSound = Get(Sound::RightFoot);
    manager->GameWinSound = AddSoundOnShow(scene, go, "GameWinSound", Sound::Win);
    return manager;
}

GameObject* AddSoundOnShow(Scene& scene, GameObject* parent, const char* name, Sound sound) {
    GameObject* go = scene.CreateGameObject(name, parent ? parent->transform() : nullptr);
    // Hidden before the source is added, so that play-on-awake does not sound the clip while the
    // scene is being built.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->set_clip(Get(sound));
    source->set_playOnAwake(true);
    // The clip is read here, so sound must be one the bank holds: Get returns null for a value
    // beyond it.
    go->AddComponent<AutoDeactivate>()->DeactiveTime = static_cast<float>(source->clip()->length());
    return go;
}

MusicPlayer* AddMusicPlayer(Scene& scene, GameObject* parent, std::vector<AudioClipPtr> playlist) {
    GameObject* go = scene.CreateGameObject("Music", parent ? parent->transform() : nullptr);
    go->AddComponent<AudioSource>()->set_playOnAwake(false);
    auto* player = go->AddComponent<MusicPlayer>();
    player->playlist = std::move(playlist);
    player->set_volume(kMusicVolume);
    return player;
}

AudioSource* AddLoop(GameObject& go, Sound sound) {
    auto* source = go.AddComponent<AudioSource>();
    source->set_clip(Get(sound));
    source->set_loop(true);
    source->set_volume(0);
    source->set_playOnAwake(true);
    return source;
}

Button* AddClick(Button* button) {
    // The handler holds no manager, so a button may be wired before the manager exists. Wiring the
    // same button twice adds a second listener.
    button->AddListener([] { Sounds::PlayButtonClickSound(); });
    return button;
}

std::vector<std::string> AddClicks(GameObject& root, std::initializer_list<std::string_view> names) {
    // Starts with all the names and strikes out those found. Buttons sharing a name are all wired,
    // and std::erase drops repeated names together.
    std::vector<std::string> missing(names.begin(), names.end());
    for (Button* button : root.GetComponentsInChildren<Button>(true)) {
        const std::string& name = button->gameObject()->name();
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        AddClick(button);
        std::erase(missing, name);
    }
    return missing;
}

}  // namespace fh::content::sound
