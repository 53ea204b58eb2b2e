// The level's story: three camera shots per quest over the farm, the pick-up
// and the quest character's place, with subtitles and a few props; a dialogue
// rig per quest character (two cameras on the farm owner and the driver, who
// gesture as they talk); the dialogue box with its speaker's name, typed text,
// Next control and voices; one conversation per walk quest; and the hand-over
// that turns the shots' end into the character dialogue or the conversation.
#include "content/level/StoryDialogue.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/UiStyle.h"
#include "content/level/DialoguePaths.h"
#include "content/level/IntroHandOver.h"
#include "content/level/OpenWithAnimator.h"
#include "content/level/TalkGesture.h"
#include "content/level/VehicleEntryHandOver.h"
#include "content/sound/SoundBank.h"
#include "content/sound/Synth.h"
#include "level/GameManager.h"
#include "level/JobStats.h"
#include "level/QuestManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/VirtualCamera.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "story/CharacterDialogSystem.h"
#include "story/DialogueManager.h"
#include "story/DialogueTrigger.h"

namespace fh::content::level::detail {

namespace {

using ui::At;
using ui::Fill;
namespace synth = fh::content::sound::synth;

// The shots outrank the dialogue rigs' cameras, so a rig left up never hides a shot.
constexpr int kShotPriority = 110;
constexpr int kRigCameraPriority = 100;

// ---- camera shots

Vector3 Along(const MarkerPlace& p, Vector3 local) { return p.position + p.rotation * local; }

// Both points are in world space, and their difference is the view direction, so they must not
// coincide. The object starts inactive: a shot comes up when something activates its entry in
// CutscenePoints, and until then its high priority has no effect on play.
GameObject* ShotCamera(Assembly& a, GameObject* parent, std::string name, Vector3 at, Vector3 lookAt) {
    GameObject* go = a.Obj(std::move(name), parent, false);
    go->transform()->SetPositionAndRotation(at, Quaternion::LookRotation(lookAt - at));
    go->AddComponent<VirtualCamera>()->set_priority(kShotPriority);
    return go;
}

// A signpost at the farm gate, and the animal waiting where the quest picks it up.
GameObject* ShotProps(Assembly& a, GameObject* record, const QuestEntry& entry) {
    // The group starts hidden like the shot cameras, so sign and animal stay out of the level
    // until the shots show them.
    GameObject* props = a.Obj("CutsceneObjects", record, false);
    GameObject* sign = a.At("Signpost", props, a.Place(MarkerAt{"farm_pens", {5, 0, -6}, 0}));
    Shape(a, sign, "Post", {0.15f, 2.2f, 0.15f}, {0, 1.1f, 0}, {0.45f, 0.32f, 0.2f, 1});
    Shape(a, sign, "Board", {1.8f, 0.7f, 0.08f}, {0, 2.0f, 0}, {0.85f, 0.75f, 0.5f, 1});
    // The quest's animal value is used directly as an index, so animalKinds must keep the order of
    // those values.
    const AnimalKind& kind = a.table.animalKinds[static_cast<std::size_t>(entry.animal)];
    GameObject* animal = a.At("WaitingAnimal", props, a.Place(entry.markers.animal));
    // Centred half its own height up, so that a body of any size stands on the ground at the
    // marker: one 1.2 m tall has its centre at 0.6.
    Shape(a, animal, "Body", kind.size, {0, kind.size.y / 2, 0}, kind.color);
    return props;
}

// Fills the quest's record with all that its shots need. The lists run in parallel: camera i of
// CutscenePoints goes with entry i of the times and the subtitles, so a shot added or moved here
// needs the same change in the story table.
void BuildShots(Assembly& a, JobStats& job, const QuestEntry& entry, const StoryEntry& story) {
    GameObject* record = job.gameObject();
    MarkerPlace farm = a.AnchorPlace("farm_pens");
    MarkerPlace pickUp = a.Place(entry.markers.pickUp);
    MarkerPlace start = a.Place(entry.markers.characterStart);
    const Vector3 up{0, 1.5f, 0};
    // The camera offsets are in each marker's own frame, so a turned marker turns its view along
    // with it, while the height added to the point looked at is plain world up.
    job.CutscenePoints = {
        ShotCamera(a, record, "CutscenePoint0", Along(farm, {20, 20, -38}), farm.position + up),
        ShotCamera(a, record, "CutscenePoint1", Along(pickUp, {12, 8, -16}), pickUp.position + up),
        ShotCamera(a, record, "CutscenePoint2", Along(start, {3, 2.5f, -6}), start.position + Vector3{0, 1.2f, 0}),
    };
    // Shown with the first shot and taken away with the last.
    job.CutsceneObjects = {ShotProps(a, record, entry)};
    job.CutsceneTimes = story.shotTimes;
    job.CameraTraversalTime = story.traversalTimes;
    job.CutsceneSubtitle = story.subtitles;
    // A bare cast, so the values of StoryOpening must stay equal to the kOpens constants of
    // JobStats that SettleStoryOpenings compares this field with.
    job.QuestOpening = static_cast<int>(story.opening);
}

// ---- dialogue rigs

constexpr Color kSkin{0.93f, 0.76f, 0.62f, 1};
constexpr Color kTrousers{0.25f, 0.27f, 0.35f, 1};

// A standing figure facing `yaw`, whose animator's "Talk" trigger starts its gesture.
Animator* Figure(Assembly& a, GameObject* rig, std::string name, Vector3 at, float yaw, Color shirt, Color hat) {
    GameObject* go = a.Obj(std::move(name), rig);
    // Position and turn are local to the rig, so the pair keeps its layout wherever the rig is
    // placed.
    go->transform()->set_localPosition(at);
    go->transform()->set_localEulerAngles({0, yaw, 0});
    // The parts stack without gaps: the legs are 0.9 tall around 0.45 and end at 0.9, and the body
    // is 0.7 tall around 1.25, from 0.9 to 1.6.
    Shape(a, go, "Legs", {0.45f, 0.9f, 0.3f}, {0, 0.45f, 0}, kTrousers);
    Shape(a, go, "Body", {0.62f, 0.7f, 0.36f}, {0, 1.25f, 0}, shirt);
    // The head and the arm turn about the neck and the shoulder.
    GameObject* head = a.Obj("Head", go);
    // The neck is at the top of the body, 1.25 + 0.35 = 1.6. Face and hat hang under this empty
    // object, so turning it tilts both together.
    head->transform()->set_localPosition({0, 1.6f, 0});
    Shape(a, head, "Face", {0.34f, 0.34f, 0.34f}, {0, 0.2f, 0}, kSkin);
    Shape(a, head, "Hat", {0.52f, 0.08f, 0.52f}, {0, 0.4f, 0}, hat);
    GameObject* arm = a.Obj("Arm", go);
    // Half the body's width plus half the sleeve's, 0.31 + 0.08 = 0.39, puts the arm flush against
    // the side. The sleeve's centre is 0.3 below this point, so the arm swings from its upper end
    // and not about its middle.
    arm->transform()->set_localPosition({0.39f, 1.55f, 0});
    Shape(a, arm, "Sleeve", {0.16f, 0.62f, 0.16f}, {0, -0.3f, 0}, shirt);
    auto* animator = go->AddComponent<Animator>();
    animator->AddState("Idle");
    animator->AddState("Talk");
    animator->AddTriggerTransition("", "Talk", "Talk");
    animator->Play("Idle");
    // The gesture is handed the empty pivots and not the shapes, which keeps the shapes' own
    // offsets out of the movement.
    auto* gesture = go->AddComponent<TalkGesture>();
    gesture->animator = animator;
    gesture->arm = arm;
    gesture->head = head;
    return animator;
}

// Unlike ShotCamera, both points here are local to the rig, hence the local rotation. Both cameras
// of a rig have the same priority, so it is the active object that decides which of them shows.
GameObject* RigCamera(Assembly& a, GameObject* rig, std::string name, Vector3 at, Vector3 lookAt, bool shown) {
    GameObject* go = a.Obj(std::move(name), rig, shown);
    go->transform()->set_localPosition(at);
    go->transform()->set_localRotation(Quaternion::LookRotation(lookAt - at));
    go->AddComponent<VirtualCamera>()->set_priority(kRigCameraPriority);
    return go;
}

// The farm owner on the left, the driver on the right, face to face; each
// camera stands off the other's shoulder, the one it looks at near the middle.
void DressRig(Assembly& a, GameObject* rig, Color driverShirt) {
    auto* system = rig->AddComponent<CharacterDialogSystem>();
    const Vector3 owner{-1.1f, 0, 0}, driver{1.1f, 0, 0};
    system->PrimaryAnimator = Figure(a, rig, "FarmOwner", owner, 90, {0.2f, 0.4f, 0.8f, 1}, {0.8f, 0.7f, 0.3f, 1});
    system->SecondaryAnimator = Figure(a, rig, "Driver", driver, -90, driverShirt, {0.2f, 0.2f, 0.2f, 1});
    // Just the primary camera starts active, so a rig that comes up shows the farm owner first.
    // Starting both active would leave two cameras of equal priority competing.
    system->PrimaryCamera = RigCamera(a, rig, "PrimaryCamera", {1.0f, 1.75f, -3.6f}, {-0.6f, 1.45f, 0}, true);
    system->SecondaryCamera = RigCamera(a, rig, "SecondaryCamera", {-1.0f, 1.75f, -3.6f}, {0.6f, 1.45f, 0}, false);
}

// Adds figures and cameras to rig objects the quest manager already holds, so those must exist by
// now. It has to run before BuildDialogueBox, which takes its animators from the truck driver's
// rig.
void BuildRigs(Assembly& a) {
    QuestManager& q = *a.quests;
    DressRig(a, q.TruckDriverDialogSystem.get(), {0.8f, 0.3f, 0.2f, 1});
    DressRig(a, q.BigTruckDriverDialogSystem.get(), {0.9f, 0.6f, 0.1f, 1});
    DressRig(a, q.HelicopterPilotDialogSystem.get(), {0.3f, 0.6f, 0.3f, 1});
}

// ---- voices: a few syllables of a buzzing tone, rising and falling like speech

AudioClipPtr VoiceClip(std::string name, double baseHz, uint32_t seed) {
    constexpr int kRate = fh::content::sound::kSampleRate;
    constexpr int kSyllables = 6;
    // Syllable lengths, pitch wobble and gaps all draw from this one generator in turn, so an
    // extra draw anywhere changes the rest of the voice.
    synth::Noise noise(seed);
    std::vector<float> samples(static_cast<std::size_t>(kRate * 1.6), 0.0f);
    std::size_t at = 0;
    for (int i = 0; i < kSyllables; ++i) {
        const double seconds = 0.12 + 0.1 * noise.Unit();
        const std::size_t count = static_cast<std::size_t>(seconds * kRate);
        // The buffer is 1.6 s and the drawn lengths may not fit. With syllables of 0.22 s and gaps
        // of 0.08 s the sixth starts at 1.5 s and would end at 1.72 s, so it is dropped, and the
        // closing rise goes with it.
        if (at + count > samples.size()) break;
        // A question's rise at the end, a statement's fall before it.
        const double contour = i == kSyllables - 1 ? 1.18 : 1.0 - 0.04 * i + 0.08 * noise.Next();
        // For a base of 190 Hz the fourth syllable (i = 3) lies around 190 * 0.88 = 167 Hz before
        // its wobble, and the last at 190 * 1.18 = 224 Hz.
        const double hz = baseHz * contour;
        // The base pitch, two harmonics above it, and a fourth tone at 4.1 times the base,
        // slightly off the harmonic series.
        const synth::Partial voice[] = {{hz, 0.5, 6}, {hz * 2, 0.3, 9}, {hz * 3, 0.18, 12}, {hz * 4.1, 0.08, 16}};
        synth::AddPartials(samples, {at, count, false}, voice, 4, kRate);
        at += count + static_cast<std::size_t>((0.03 + 0.05 * noise.Unit()) * kRate);
    }
    // The order matters: the filter changes the peak level, so the level is set after it, and the
    // fades come last so that nothing rescales the softened ends.
    synth::LowPass(samples, 2400, kRate);
    synth::Normalize(samples, 0.5f);
    synth::Fade(samples, kRate, 0.01, 0.05);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), kRate);
}

// Voices 0, 2 and 3 are the farm owner's, voice 1 the driver's.
void AddVoices(Assembly& a, GameObject* host, DialogueManager& box) {
    struct Voice {
        const char* name;
        double hz;
        uint32_t seed;
    };
    // The order is part of the data: each source is appended to isvoiceovers, so a voice's place
    // in this list is the number it is played by.
    const Voice voices[] = {{"OwnerVoice0", 190, 11}, {"DriverVoice1", 120, 23}, {"OwnerVoice2", 195, 37},
                            {"OwnerVoice3", 185, 41}};
    for (const Voice& v : voices) {
        auto* source = a.Obj(v.name, host)->AddComponent<AudioSource>();
        // Without this all four voices could sound by themselves as soon as their objects become
        // active.
        source->set_playOnAwake(false);
        source->set_clip(VoiceClip(v.name, v.hz, v.seed));
        box.isvoiceovers.push_back(source);
    }
}

// ---- the dialogue box

DialogueManager* BuildDialogueBox(Assembly& a) {
    // The manager and its animator sit on this active host and not on the screen, which starts
    // hidden. Components on a hidden object would not run, and the box could not open itself.
    GameObject* host = ui::AddElement(a.canvas, "DialogueManager", Fill());
    auto* box = host->AddComponent<DialogueManager>();
    GameObject* screen = ui::AddElement(a.canvas, "Daillogscreen", Fill(), false);
    GameObject* panel = ui::AddImage(screen, "DialogueBox", At({0.5f, 0}, {0, 36}, {780, 200}), ui::kPanel, false)
                            ->gameObject();
    box->nameText = ui::AddText(panel, "nameText", "", At({0, 1}, {24, -12}, {400, 40}),
                                {26, ui::kGold, TextAnchor::MiddleLeft});
    box->dialogueText = ui::AddText(panel, "dialogueText", "", At({0, 1}, {24, -58}, {730, 80}),
                                    {26, ui::kText, TextAnchor::UpperLeft});
    // The operation is found by its name, so this string must change together with the manager's
    // operation.
    Bind(a, ui::AddButton(panel, "NextButton", "Next", At({1, 0}, {-16, 14}, {150, 56}), ui::Look::Primary, 24), box,
         "DisplayNextSentenceAA");
    auto* animator = host->AddComponent<Animator>();
    // This animator gets no states here, just the IsOpen flag, which starts false.
    // OpenWithAnimator receives the same animator and the panel, so the flag and the box belong
    // together.
    animator->SetBool("IsOpen", false);
    box->animator = animator;
    auto* opener = host->AddComponent<OpenWithAnimator>();
    opener->animator = animator;
    opener->box = panel;
    box->Daillogscreen = screen;
    box->maingame = a.root;
    box->FAde = a.quests->Fader;
    // The box starts out with the truck driver's two figures as its speakers. If the rig is absent
    // or has not been dressed by BuildRigs, the animators stay unset and the box is still built.
    const Ref<GameObject>& rig = a.quests->TruckDriverDialogSystem;
    if (auto* characters = rig ? rig->GetComponent<CharacterDialogSystem>() : nullptr) {
        box->PrimaryAnimator = characters->PrimaryAnimator;
        box->SecondaryAnimator = characters->SecondaryAnimator;
    }
    AddVoices(a, host, *box);
    return box;
}

// ---- the hand-over

void BuildConversations(Assembly& a, IntroHandOver& handOver, const StoryTable& story) {
    GameObject* group = a.Obj("Conversations");
    for (std::size_t i = 0; i < story.quests.size(); ++i) {
        const StoryEntry& entry = story.quests[i];
        if (entry.opening != StoryOpening::Walk) {
            // An empty slot keeps the list in step with the quests, so that Conversations[i]
            // belongs to quest i. If quest 2 is the first walk quest, two empty slots come before
            // its conversation.
            handOver.Conversations.emplace_back();
            continue;
        }
        auto* talk = a.Obj("Conversation" + std::to_string(i), group)->AddComponent<DialogueTrigger>();
        talk->dialogue = {entry.conversation.speaker, entry.conversation.sentences};
        handOver.Conversations.emplace_back(talk);
    }
}

// Needs the finished dialogue box. The hand-over is made first and then wired to the
// conversations, the continue button and the vehicle entry volume, which all refer to this one
// component.
void BuildHandOver(Assembly& a, DialogueManager& box, const StoryTable& story) {
    auto* handOver = a.Obj("IntroHandOver")->AddComponent<IntroHandOver>();
    handOver->dialogueBox = &box;
    BuildConversations(a, *handOver, story);
    GameObject* continueObject = a.quests->CharacterDialogBoxContinueButton.get();
    Button* next = continueObject ? continueObject->GetComponent<Button>() : nullptr;
    // A missing object and an object without a button end in the same fault. The build carries on,
    // so the other problems of the level are collected in the same run.
    if (!next) a.faults.push_back(std::string(kCharacterDialogContinuePath) + ": no button to continue the dialogue with");
    else Bind(a, next, handOver, "ContinueAfterLine");
    if (GameObject* entry = a.quests->VehicleEntryPoint.get())
        entry->AddComponent<VehicleEntryHandOver>()->handOver = handOver;
}

// A button counts if an operation is bound to it, as BuildStoryPhone does for Answer. Buttons that
// are merely drawn do not count, and hidden ones are searched too, since the call screen need not
// be up at build time.
bool CallCanBeAnswered(const QuestManager& q) {
    GameObject* call = q.CallScreen.get();
    if (!call) return false;
    for (Button* b : call->GetComponentsInChildren<Button>(true))
        if (b->bindingCount() > 0) return true;
    return false;
}

}  // namespace

// The steps depend on each other: the box reads the dressed rigs, and the hand-over needs the box.
// Shots are built for as many quests as both lists have, so a short story table leaves the later
// records without shots.
void BuildStory(Assembly& a, const StoryTable& story) {
    for (std::size_t i = 0; i < story.quests.size() && i < a.quests->Jobs.size(); ++i)
        BuildShots(a, *a.quests->Jobs[i], a.table.quests[i], story.quests[i]);
    BuildRigs(a);
    DialogueManager* box = BuildDialogueBox(a);
    BuildHandOver(a, *box, story);
}

// One warning per kind of opening, naming its quests.
void SettleStoryOpenings(Assembly& a) {
    // Asked once, as all quests share the one call screen. The answer depends on BuildStoryPhone
    // having bound the Answer button, just as the walk check below depends on BuildStoryCutscenes
    // having set each record's volume.
    const bool answerable = CallCanBeAnswered(*a.quests);
    std::string phones, walks;
    for (std::size_t i = 0; i < a.quests->Jobs.size(); ++i) {
        JobStats& job = *a.quests->Jobs[i];
        // Points at the list the quest's number goes into, and stays null when its opening can be
        // played. Quests 1 and 4 without an answerable call give "1, 4".
        std::string* unplayable = nullptr;
        if (job.QuestOpening == JobStats::kOpensWithPhoneCall && !answerable) unplayable = &phones;
        if (job.QuestOpening == JobStats::kOpensAtStartCutsceneVolume && !job.StartCutsceneVolume) unplayable = &walks;
        if (!unplayable) continue;
        *unplayable += (unplayable->empty() ? "" : ", ") + std::to_string(i);
        // Just the opening changes; the quest's shots, times and subtitles stay on its record.
        job.QuestOpening = JobStats::kOpensAtPanel;
    }
    const std::string panel = "; they start from the level-start panel";
    if (!phones.empty())
        Debug::LogWarning("level: quests " + phones +
                          " open with a phone call, and the call screen has no button to answer it" + panel);
    if (!walks.empty())
        Debug::LogWarning("level: quests " + walks + " open with a walk, and have no start-cutscene volume" + panel);
}

}  // namespace fh::content::level::detail
