#pragma once
#include <string>
#include <string_view>

namespace fh::events {

// Every analytics event name the game sends. The analytics reports are built on
// these exact texts, version endings and letter case included: never retype one.
// The designer-set names of SceneLogRegister and AnalyticsTriggerPoint come with
// the scenes, and the login event is the analytics service's own.

inline constexpr std::string_view SplashScreen = "SplashScreen";
inline constexpr std::string_view Game_Playv37 = "Game_Playv37";
inline constexpr std::string_view Level_one_cut_scen_endv37 = "Level_one_cut_scen_endv37";

// Sent with a number appended (see Numbered and ForQuest).
inline constexpr std::string_view levelbuttonv36 = "levelbuttonv36";
inline constexpr std::string_view Level_startv37 = "Level_startv37";
inline constexpr std::string_view QuestVehiclev37 = "QuestVehiclev37";
inline constexpr std::string_view pickupcollisionstart = "pickupcollisionstart";
inline constexpr std::string_view animalpickupstart = "animalpickupstart";
inline constexpr std::string_view animalpickupcomplete = "animalpickupcomplete";
inline constexpr std::string_view pickup_cutscenv37 = "pickup_cutscenv37";
inline constexpr std::string_view pickup_animalv37 = "pickup_animalv37";
inline constexpr std::string_view QuestDropoffv38 = "QuestDropoffv38";
inline constexpr std::string_view mindpoint_locationv39 = "mindpoint_locationv39";
inline constexpr std::string_view dropoffcollisionstart = "dropoffcollisionstart";
inline constexpr std::string_view animaldropoffstart = "animaldropoffstart";
inline constexpr std::string_view animaldropoffcomplete = "animaldropoffcomplete";
inline constexpr std::string_view dropoff_locationv37 = "dropoff_locationv37";
inline constexpr std::string_view QuestCompletev37 = "QuestCompletev37";
inline constexpr std::string_view Nextlevelv36 = "Nextlevelv36";

// `name` followed by `number` in decimal, no sign, leading zeros or separator.
// A negative number has no such form: it is written as 0 with an error line.
std::string Numbered(std::string_view name, long long number);
// The usual numbered form: the 0-based quest (or level) index counted from 1,
// so quest index 0 of Level_startv37 is "Level_startv371".
std::string ForQuest(std::string_view name, int questIndex);

}  // namespace fh::events
