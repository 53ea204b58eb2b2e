#pragma once
#include <array>
#include <string_view>

// Where the phone's controls are in the level scene, for whoever presses them
// by path (the built-in player, tests).
namespace fh::content::level::paths {

inline constexpr std::string_view kPhoneScreen = "Canvas/PhoneScreen";
inline constexpr std::string_view kCallScreen = "Canvas/PhoneScreen/CallScreen";
inline constexpr std::string_view kAnswerButton = "Canvas/PhoneScreen/CallScreen/AnswerButton";
inline constexpr std::string_view kJobScreen = "Canvas/PhoneScreen/JobScreen";
// Row i of the jobs board: its choose button, shown while the job is open.
inline constexpr std::array<std::string_view, 3> kChooseButtons = {
    "Canvas/PhoneScreen/JobScreen/Job0/SelectButton0",
    "Canvas/PhoneScreen/JobScreen/Job1/SelectButton1",
    "Canvas/PhoneScreen/JobScreen/Job2/SelectButton2",
};

}  // namespace fh::content::level::paths
