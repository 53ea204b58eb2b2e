// What the level sounds like: the short sounds' player and the music player, a hum on
// every truck, the helicopter's rotors and engine sound, footsteps on foot, and
// clicks on the buttons whose operations do not click by themselves.
#include <string>

#include "content/level/LevelParts.h"
#include "content/level/WalkStepEvents.h"
#include "content/sound/Music.h"
#include "content/sound/SceneSounds.h"
#include "level/EngineHum.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "world/FootStepsSounds.h"
#include "world/HeliPropeller.h"
#include "world/HeliSounds.h"

namespace fh::content::level::detail {

namespace {

namespace snd = fh::content::sound;

void AddEngineHum(GameObject* truck) {
    if (!truck) return;
    snd::AddLoop(*truck, snd::Sound::EngineHum);
    truck->AddComponent<EngineHum>();
}

HeliPropeller* AddRotor(GameObject* blades, int type) {
    auto* rotor = blades->AddComponent<HeliPropeller>();
    rotor->RotorType = type;
    rotor->HeliBlades = blades;
    return rotor;
}

// The main rotor is the helicopter's "Rotor"; the tail rotor turns on the tail's side.
void AddHelicopterSounds(Assembly& a, GameObject* heli) {
    if (!heli) return;
    if (Transform* main = heli->transform()->Find("Rotor")) AddRotor(main->gameObject(), 0);
    else a.faults.push_back(heli->HierarchyPath() + ": no \"Rotor\" for the main rotor");
    AddRotor(Shape(a, heli, "TailRotor", {0.08f, 1.6f, 0.25f}, {1.3f, 1.9f, -3.9f}, {0.2f, 0.2f, 0.2f, 1}), 1);
    GameObject* engine = a.Obj("EngineSound", heli);
    snd::AddLoop(*engine, snd::Sound::HeliRotor);
    engine->AddComponent<HeliSounds>();
}

// The level's playlist, its own track first; the pause window shows what plays.
void AddMusicPlayer(Assembly& a) { snd::AddMusicPlayer(a.scene, a.root, snd::LevelPlaylist()); }

void AddFootsteps(GameObject* walker) {
    if (!walker) return;
    auto* steps = walker->AddComponent<FootStepsSounds>();
    walker->AddComponent<WalkStepEvents>()->receiver = steps;
}

}  // namespace

void BuildSounds(Assembly& a) {
    GameManager& g = *a.game;
    snd::AddSoundManager(a.scene, a.root);
    AddMusicPlayer(a);
    for (GameObject* truck : {g.TruckPlayer.get(), g.TruckPlayerhighway.get(), g.TruckPlayerjeep.get(),
                              g.TruckPlayerpickup.get(), g.BigTruckPlayer.get()})
        AddEngineHum(truck);
    AddHelicopterSounds(a, g.HelicopterPlayer.get());
    for (GameObject* walker : {g.FarmOwnerPlayer.get(), g.TruckDriverPlayer.get(), g.BigTruckDriverPlayer.get(),
                               g.HelicopterPilotPlayer.get()})
        AddFootsteps(walker);
    // The game controller's own operations click already; these do not.
    for (const std::string& name : snd::AddClicks(*a.root, {"RadioToggle", "SettingsToggle", "DoorToggle", "OkButton",
                                                             "continuebutton", "NextButton"}))
        Debug::LogError("level: no button \"" + name + "\" to click");
}

}  // namespace fh::content::level::detail
