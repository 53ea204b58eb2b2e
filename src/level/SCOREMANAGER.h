#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace fh {

// The job result on the completion panel: counts the shown prize up to the job's
// prize money, one step a frame, and shows the job number and its time allowance.
class SCOREMANAGER : public Behaviour {
public:
    Ref<Text> SCoreVAlue;
    Ref<Text> endSCoreVAlue;
    Ref<Text> incScoretext, gameovertext;
    Ref<Text> levelstext;
    Ref<Text> Timetext;
    int scores = 0;     // the target: the stored job prize once the result runs
    int endscores = 0;  // the counting value
    int scoreValue = 0;
    int growthrate = 0;
    int levels = 0;
    int Time = 0;  // the allowance, shown as "00:00" (300 reads 03:00)
    Ref<AudioSource> coindouble;
    Ref<GameObject> continuebutton;

    // Process-wide: true from the first completed quest on, never cleared.
    static bool& gameOver();

    // The time allowance of a quest number.
    static int AllowanceOf(int quest);
    // "0300" with a colon before the last two digits: 300 reads 03:00.
    static std::string FormatAllowance(int time);

    void Update() override;
    // The result step; runs every frame once gameOver is set.
    void GameOver();

private:
    // The number a text was last given, so an unchanged one is neither formatted nor set.
    struct Shown {
        uint64_t textId = 0;  // instance id of the text written, 0 before the first write
        int value = 0;
    };
    static void ShowNumber(const Ref<Text>& text, Shown& shown, int value, std::string (*format)(int));
    void Show();

    Shown shownScore_, shownEnd_, shownLevel_, shownTime_;
};

}  // namespace fh
