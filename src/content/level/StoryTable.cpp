/*
 * Turns the story's JSON text into one entry per quest, matched to the quest table by position.
 * Faults are added to the caller's list as readable lines and reading goes on, so one run reports
 * as many as it can. ReadStoryTable checks the outer shape and calls ReadEntry for each quest,
 * which reads the fields first and then compares them with each other and with the quest. A text
 * that is not a JSON object gives no table; other faults still give one, possibly incomplete, so
 * the caller has to look at the error list as well.
 */
#include "content/level/StoryTable.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

namespace fh::content::level {

using Json = nlohmann::json;

namespace {

// The scripted exchange sends these quests to the work shop first.
bool ExchangeGoesToWorkShop(int quest) { return quest >= 6 && quest <= 9; }

// A value as it appears in a message, at most 40 characters: longer text keeps its first 37 and
// gets three dots.
std::string Shown(const Json& v) {
    std::string text = v.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// The faults of one quest's entry, each naming the table, the quest and the field.
class EntryFaults {
public:
    // The prefix is put together once, so each message reads like: source: quest 3 "title": field:
    // what is wrong. A quest without a title is named by its number alone.
    EntryFaults(std::string_view source, int index, const std::string& title, std::vector<std::string>& out)
        : prefix_(std::string(source) + ": quest " + std::to_string(index) + (title.empty() ? "" : " \"" + title + "\"") +
                  ": "),
          out_(out) {}
    void Add(const std::string& field, const std::string& what) { out_.push_back(prefix_ + field + ": " + what); }

private:
    std::string prefix_;
    // Refers to the caller's list, which must outlive this object; ReadEntry makes one on its
    // stack for each entry.
    std::vector<std::string>& out_;
};

// A new field must be added here as well as to ReadEntry, or the tables that use it are reported
// as faulty.
const std::set<std::string>& EntryKeys() {
    static const std::set<std::string> keys = {"opening", "subtitles", "shotTimes", "traversalTimes", "conversation"};
    return keys;
}

// On a fault the entry keeps the opening it was created with, and the later steps judge it by
// that.
void ReadOpening(const Json& q, StoryEntry& entry, EntryFaults& faults) {
    auto it = q.find("opening");
    if (it == q.end()) {
        faults.Add("opening", "is missing (panel, phone or walk)");
        return;
    }
    // A value that is not a string matches none of the words, so it ends in the same fault as an
    // unknown word.
    const std::string text = it->is_string() ? it->get<std::string>() : "";
    if (text == "panel") entry.opening = StoryOpening::Panel;
    else if (text == "phone") entry.opening = StoryOpening::Phone;
    else if (text == "walk") entry.opening = StoryOpening::Walk;
    else faults.Add("opening", Shown(*it) + " is not one of panel, phone, walk");
}

// A list of at least `least` texts.
void ReadTexts(const Json& q, const char* key, std::size_t least, std::vector<std::string>& out, EntryFaults& faults) {
    auto it = q.find(key);
    if (it == q.end() || !it->is_array()) {
        faults.Add(key, it == q.end() ? "is missing" : Shown(*it) + " is not a list of texts");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& v = (*it)[i];
        // A wrong item is reported and left out, so the texts after it move up one place in the
        // result.
        if (!v.is_string()) faults.Add(std::string(key) + "[" + std::to_string(i) + "]", Shown(v) + " is not a text");
        else out.push_back(v.get<std::string>());
    }
    // Counts the items in the list and not the texts kept, so a wrong item is not reported a
    // second time as a missing one. With three needed, "a", 5, "c" gives one fault and two texts.
    if (it->size() < least)
        faults.Add(key, std::to_string(it->size()) + " entries; " + std::to_string(least) + " are needed");
}

// One time per shot, each above 0 s.
void ReadTimes(const Json& q, const char* key, std::vector<float>& out, EntryFaults& faults) {
    auto it = q.find(key);
    if (it == q.end() || !it->is_array()) {
        faults.Add(key, it == q.end() ? "is missing" : Shown(*it) + " is not a list of seconds");
        return;
    }
    // Too few is a fault, while extra times are read like the others.
    if (it->size() < static_cast<std::size_t>(kStoryShots))
        faults.Add(key, std::to_string(it->size()) + " entries; the quest has " + std::to_string(kStoryShots) + " shots");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& v = (*it)[i];
        double seconds = v.is_number() ? v.get<double>() : 0;
        // Accepts finite values above 0 and up to 600 inclusive. The type is tested again because
        // a non-number was replaced by 0 just to have a value here.
        if (!v.is_number() || !std::isfinite(seconds) || seconds <= 0 || seconds > 600) {
            faults.Add(std::string(key) + "[" + std::to_string(i) + "]", Shown(v) + " is not a number of seconds above 0");
            continue;
        }
        out.push_back(static_cast<float>(seconds));
    }
}

// A subtitle scheduled past its shot's end would come up in the next shot.
void CheckSubtitleTimes(const StoryEntry& entry, EntryFaults& faults) {
    // Times are compared pairwise, which means nothing once the lists differ in length.
    if (entry.shotTimes.size() != entry.traversalTimes.size()) return;
    for (std::size_t i = 0; i < entry.shotTimes.size(); ++i)
        if (entry.traversalTimes[i] >= entry.shotTimes[i])
            faults.Add("traversalTimes[" + std::to_string(i) + "]",
                       "its subtitle would come after its shot has ended (shotTimes[" + std::to_string(i) + "] is " +
                           Json(entry.shotTimes[i]).dump() + ")");
}

// Needs the opening to have been read. A conversation is required for a walk opening and refused
// for the other two, so a leftover one does not go unnoticed.
void ReadConversation(const Json& q, StoryEntry& entry, EntryFaults& faults) {
    auto it = q.find("conversation");
    if (entry.opening != StoryOpening::Walk) {
        if (it != q.end()) faults.Add("conversation", "only a walk opening has one");
        return;
    }
    if (it == q.end() || !it->is_object()) {
        faults.Add("conversation", it == q.end() ? "is missing: a walk opening starts one"
                                                 : Shown(*it) + " is not {\"speaker\", \"sentences\"}");
        return;
    }
    for (auto& [key, value] : it->items())
        if (key != "speaker" && key != "sentences") faults.Add("conversation." + key, "is not a field of a conversation");
    auto speaker = it->find("speaker");
    if (speaker == it->end() || !speaker->is_string() || speaker->get<std::string>().empty())
        faults.Add("conversation.speaker", speaker == it->end() ? "is missing" : Shown(*speaker) + " is not a name");
    else entry.conversation.speaker = speaker->get<std::string>();
    std::vector<std::string>& lines = entry.conversation.sentences;
    ReadTexts(*it, "sentences", kConversationLines, lines, faults);
}

// Checks that need both tables. The quest's position decides whether the work shop rule applies:
// quest 5 may walk without a delivery marker, quest 6 may not.
void CheckAgainstQuest(int index, const QuestEntry& quest, const StoryEntry& entry, EntryFaults& faults) {
    if (entry.opening == StoryOpening::Walk && ExchangeGoesToWorkShop(index) && !quest.markers.delivery.given())
        faults.Add("opening", "walk: the conversation sends quests 6 to 9 to the work shop first, and this quest "
                              "has no markers.delivery");
    if (entry.opening == StoryOpening::Phone && quest.dialog.empty())
        faults.Add("opening", "phone: the quest character's dialogue shows the quest's dialog lines, and it has none");
}

// Returns an entry whatever the faults, so that the entries after it keep their quest's position.
StoryEntry ReadEntry(const Json& q, int index, const QuestEntry& quest, std::string_view source,
                     std::vector<std::string>& errors) {
    StoryEntry entry;
    EntryFaults faults(source, index, quest.title, errors);
    if (!q.is_object()) {
        faults.Add("entry", Shown(q) + " is not an object");
        return entry;
    }
    for (auto& [key, value] : q.items())
        if (!EntryKeys().count(key)) faults.Add(key, "is not a field of a story entry");
    ReadOpening(q, entry, faults);
    ReadTexts(q, "subtitles", kStoryShots, entry.subtitles, faults);
    ReadTimes(q, "shotTimes", entry.shotTimes, faults);
    ReadTimes(q, "traversalTimes", entry.traversalTimes, faults);
    // Has to follow both calls of ReadTimes, as it compares what they stored.
    CheckSubtitleTimes(entry, faults);
    ReadConversation(q, entry, faults);
    CheckAgainstQuest(index, quest, entry, faults);
    return entry;
}

}  // namespace

std::optional<StoryTable> ReadStoryTable(std::string_view json, std::string_view source, const QuestTable& quests,
                                         std::vector<std::string>& errors) {
    const std::string table(source);
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // line turns into a fault.
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(table + (doc.is_discarded() ? ": not valid JSON" : ": the table is not a JSON object"));
        return std::nullopt;
    }
    for (auto& [key, value] : doc.items())
        if (key != "quests") errors.push_back(table + ": \"" + key + "\" is not a field of the table (quests)");
    auto list = doc.find("quests");
    if (list == doc.end() || !list->is_array()) {
        errors.push_back(table + ": quests: is missing or not a list");
        // The text was a JSON object, so the caller gets an empty table here and not the nullopt
        // of unreadable text.
        return StoryTable{};
    }
    if (list->size() != quests.quests.size())
        errors.push_back(table + ": quests: " + std::to_string(list->size()) + " entries, and the quest table has " +
                         std::to_string(quests.quests.size()) + " quests: one entry per quest, in the same order");
    StoryTable out;
    // Stops at the shorter list. With 12 entries for 10 quests the last two are not read; with 8
    // the result has 8, which is why BuildStory checks both lengths.
    for (std::size_t i = 0; i < list->size() && i < quests.quests.size(); ++i)
        out.quests.push_back(ReadEntry((*list)[i], static_cast<int>(i), quests.quests[i], source, errors));
    return out;
}

}  // namespace fh::content::level
