/*
 * Writes the digits 4 to 1 into a text, returning to the awaiting sequence after the last wait.
 */
#include "level/CountSequence.h"

namespace fh {

Sequence CountDown(Ref<Text> number, CountWaits waits) {
    static constexpr const char* kCount[] = {"4", "3", "2", "1"};
    co_await Wait(waits.first);
    for (int i = 0; i < 4; ++i) {
        // Looked up at each step, because the text may be destroyed during a wait.
        if (Text* t = number.get()) t->set_text(kCount[i]);
        co_await Wait(waits.after[i]);
    }
}

}  // namespace fh
