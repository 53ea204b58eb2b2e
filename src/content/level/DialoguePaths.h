#pragma once

// The story's dialogue controls, for whoever presses them (the built-in player, tests).
namespace fh::content::level {

// The quest character's dialogue: the next line, and after the last one play.
inline constexpr const char* kCharacterDialogContinuePath = "Canvas/CharacterDialogBox/CharacterDialogBoxContinueButton";
// The dialogue box's next sentence.
inline constexpr const char* kDialogueNextPath = "Canvas/Daillogscreen/DialogueBox/NextButton";

}  // namespace fh::content::level
