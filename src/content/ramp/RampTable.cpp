/*
 * Turns the JSON text of the stunt courses into a RampTable, or into error lines. ReadRampTable
 * parses the text, then ReadCourse fills one course at a time, with a small reader per part that
 * checks ranges as it goes. A failed check leaves by TableError, which ReadRampTable catches and
 * adds to the caller's list. The table is returned only when this call added no line.
 */
#include "content/ramp/RampTable.h"

#include "content/data/TableField.h"

namespace fh::content::ramp {

namespace {

Vector2 Span(const TableField& f) {
    const Vector2 s = f.Vec2(-kMaxReach, kMaxReach);
    if (s.y <= s.x) f.Fail("the second end must lie beyond the first");
    return s;
}

float Top(const TableField& f) { return f.Number(kMinTop, kMaxTop); }

// Returns the index of the kind whose name matches exactly, the first if two share it. The names
// passed on the way are gathered for the error, so the list is complete by the time Fail is
// reached.
int Animal(const TableField& f, const std::vector<level::AnimalKind>& animals) {
    const std::string name = f.String();
    std::string known;
    for (std::size_t i = 0; i < animals.size(); ++i) {
        if (animals[i].name == name) return static_cast<int>(i);
        known += (i ? ", " : "") + animals[i].name;
    }
    f.Fail("\"" + name + "\" is not one of " + (known.empty() ? "the level's animals (none)" : known));
}

// An absent key gives an empty list, so a course may leave out its ramps, crates or sliders.
template <class T, class Read>
std::vector<T> List(const TableField& course, std::string_view key, Read read) {
    std::vector<T> out;
    std::optional<TableField> list = course.Optional(key);
    if (!list) return out;
    for (const TableField& item : list->Items()) out.push_back(read(item));
    return out;
}

Deck ReadDeck(const TableField& f) { return {Span(f["x"]), Span(f["z"]), Top(f["top"])}; }

Ramp ReadRamp(const TableField& f) { return {Span(f["x"]), Span(f["z"]), Top(f["from"]), Top(f["to"])}; }

CrateWall ReadCrates(const TableField& f) {
    CrateWall w;
    w.x = f["x"].Number(-kMaxReach, kMaxReach);
    w.z = f["z"].Number(-kMaxReach, kMaxReach);
    w.top = Top(f["top"]);
    w.across = f.Int("across", 4, 1, 8);
    w.high = f.Int("high", 2, 1, 4);
    w.size = f.Number("size", 1.2f, 0.5f, 2.0f);
    return w;
}

Slider ReadSlider(const TableField& f) {
    Slider s;
    s.x = f["x"].Number(-kMaxReach, kMaxReach);
    s.z = f["z"].Number(-kMaxReach, kMaxReach);
    s.top = Top(f["top"]);
    if (std::optional<TableField> size = f.Optional("size")) s.size = size->Vec3(0.5f, 10);
    s.amplitude = f.Number("amplitude", 6, 0, 30);
    s.period = f.Number("period", 4, 0.5f, 30);
    s.phase = f.Number("phase", 0, 0, 1);
    return s;
}

AimPoint ReadAim(const TableField& f) {
    const Vector3 v = f.Vec3(-kMaxReach, kMaxReach);
    // Vec3 holds all three numbers to the same reach, so the speed, third in the array, needs its
    // own narrower check: 200 passes the first and fails here.
    if (v.z < 5 || v.z > 130) f.Fail("a speed of " + std::to_string(v.z) + " km/h is outside 5..130");
    return {{v.x, v.y}, v.z};
}

Course ReadCourse(const TableField& f, const std::vector<level::AnimalKind>& animals) {
    Course c;
    c.name = f["name"].String();
    c.message = f["message"].String();
    c.animal = Animal(f["animal"], animals);
    c.coins = f["coins"].Int(0, 100000);
    c.start = f["start"].Vec3(-kMaxReach, kMaxReach);
    c.finish = f["finish"].Vec3(-kMaxReach, kMaxReach);
    c.decks = List<Deck>(f, "decks", ReadDeck);
    // List accepts an absent key, so the need for a deck is checked here.
    if (c.decks.empty()) f["decks"].Fail("a course needs at least one deck");
    c.ramps = List<Ramp>(f, "ramps", ReadRamp);
    c.crates = List<CrateWall>(f, "crates", ReadCrates);
    c.sliders = List<Slider>(f, "sliders", ReadSlider);
    for (const TableField& point : f["line"].Items(2)) c.line.push_back(ReadAim(point));
    return c;
}

}  // namespace

std::optional<RampTable> ReadRampTable(std::string_view text, std::string_view source,
                                       const std::vector<level::AnimalKind>& animals, std::vector<std::string>& errors) {
    // The caller's list may already hold lines, so success is judged by its growth, not by its
    // being empty.
    const std::size_t before = errors.size();
    RampTable table;
    try {
        nlohmann::json json = TableField::Parse(text, source);
        TableField top(json, source);
        std::vector<TableField> courses = top["courses"].Items(1);
        if (courses.size() > static_cast<std::size_t>(kMaxCourses))
            top["courses"].Fail(std::to_string(courses.size()) + " courses; the scene holds at most " +
                                std::to_string(kMaxCourses));
        // Each course on its own: one bad course does not hide the faults of the next.
        for (const TableField& course : courses) {
            try {
                table.courses.push_back(ReadCourse(course, animals));
            } catch (const TableError& e) {
                errors.emplace_back(e.what());
            }
        }
        // The limit is the number of courses in the text, not of those read well, so a bad course
        // does not bring a second, misleading line here.
        table.maximumLevels = top["maximumLevels"].Int(1, static_cast<int>(courses.size()));
        table.rewardedVideoCoins = top["rewardedVideoCoins"].Int(0, 100000);
    } catch (const TableError& e) {
        errors.emplace_back(e.what());
    }
    if (errors.size() != before) return std::nullopt;
    return table;
}

}  // namespace fh::content::ramp
