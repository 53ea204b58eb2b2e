#pragma once

namespace fh {

class Object;

// The quest intro and character dialogue steps that the game controller calls
// when the player goes back on foot. Their owner implements this and registers
// itself when created.
class IQuestIntro {
public:
    virtual ~IQuestIntro() = default;
    // Dialogue and subtitle back to their first line; the cut-scene blend back to its default.
    virtual void ResetQuestData() = 0;
};

// Calls with no live quest intro are traced ("level") and change nothing.
namespace QuestIntro {

void Register(Object& owner, IQuestIntro& intro);
void Unregister(const IQuestIntro& intro);
IQuestIntro* Instance();

void ResetQuestData();

}  // namespace QuestIntro

}  // namespace fh
