/*
 * Keeps the keys and pad controls bound to each action, and moves them between the built-in
 * defaults, the player's edits and a JSON file. Load starts from the defaults and lays the file's
 * lists over them; a file that cannot be used as a whole is moved aside, while a single bad entry
 * is only logged and skipped. bindings_ runs parallel to ControlActions(), so one index serves
 * both. Changes go through ResetToDefaults, the setters or ReadFile, which raise revision_ so that
 * a reader can notice them. Nothing is written until Save is called.
 */
#include "render/input/ControlBindings.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/services/files/BoundedJson.h"
#include "platform/services/files/DataFolder.h"

namespace fh {

namespace {

using Json = nlohmann::json;

// Far more than every action with full slots; a bigger file is not ours.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
// The document, "actions", an action, its lists.
constexpr std::size_t kMaxDepth = 4;

// A name from the file as a log line shows it: quoted, escaped, cut short.
std::string Quoted(const std::string& text) {
    // The cut at 40 bytes can split a UTF-8 character; the replace handler substitutes the broken
    // piece where the default one would throw.
    return Json(text.substr(0, 40)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Empty key slots and pad names that do not parse add nothing, so the lists hold only real
// controls and may be empty.
ActionBinding Defaults(const ControlAction& action) {
    ActionBinding b;
    for (KeyCode k : action.keys)
        if (k != KeyCode::None) b.keys.push_back(k);
    for (std::string_view name : action.pad)
        if (auto c = PadControl::Parse(name)) b.pad.push_back(*c);
    return b;
}

// Drops repeats before counting towards the limit: A, A, B with a limit of 2 becomes A, B. Order
// is kept.
template <class T>
void KeepFirst(std::vector<T>& items, size_t limit) {
    std::vector<T> kept;
    for (const T& item : items)
        if (kept.size() < limit && std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
    items = std::move(kept);
}

// Two empty lists share nothing, so unbound actions never clash.
template <class T>
bool Shares(const std::vector<T>& a, const std::vector<T>& b) {
    return std::any_of(a.begin(), a.end(), [&b](const T& x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

// Reads one list of names ("keys" or "pad") of an action's entry into `out`;
// unknown names and names beyond the limit are skipped with a line each.
template <class T, class ParseFn>
void ReadList(const Json& entry, const char* member, const ControlAction& action, size_t limit, ParseFn parse,
              const char* what, std::vector<T>& out, Logger& log) {
    auto it = entry.find(member);
    // A list the entry does not mention keeps what `out` already holds, which is the default.
    if (it == entry.end()) return;
    if (!it->is_array()) {
        log.Log(LogLevel::Warning,
                fmt::format("Controls: \"{}\" of {} in {} is not a list of names; its defaults are kept", member,
                            action.id, ControlBindings::kFileName));
        return;
    }
    // Collected apart and moved into `out` at the end. An array replaces the defaults even when it
    // is empty, which is how an action stays unbound after a reload.
    std::vector<T> read;
    for (const Json& item : *it) {
        const std::string name =
            item.is_string() ? item.get<std::string>() : item.dump(-1, ' ', false, Json::error_handler_t::replace);
        std::optional<T> parsed = item.is_string() ? parse(name) : std::nullopt;
        if (!parsed) {
            log.Log(LogLevel::Warning, fmt::format("Controls: unknown {} {} for {} in {} skipped", what, Quoted(name),
                                                   action.id, ControlBindings::kFileName));
            continue;
        }
        // Repeats are dropped before the limit is checked, so they neither use up a slot nor cause
        // a warning.
        if (std::find(read.begin(), read.end(), *parsed) != read.end()) continue;
        if (read.size() == limit) {
            log.Log(LogLevel::Warning, fmt::format("Controls: {} takes at most {} {}s; {} in {} skipped", action.id,
                                                   limit, what, Quoted(name), ControlBindings::kFileName));
            continue;
        }
        read.push_back(*parsed);
    }
    out = std::move(read);
}

}  // namespace

// With an empty folder file_ stays empty too: Load then gives the defaults and Save returns false.
ControlBindings::ControlBindings(std::filesystem::path dataDir) {
    if (!dataDir.empty()) file_ = dataDir / kFileName;
    ResetToDefaults();
}

// Rebuilds the list in table order, which is what lets the other methods use one index for
// bindings_ and ControlActions().
void ControlBindings::ResetToDefaults() {
    bindings_.clear();
    for (const ControlAction& action : ControlActions()) bindings_.push_back(Defaults(action));
    ++revision_;
}

// None is removed first so that it cannot take one of the limited places. An index out of range
// makes at() throw before anything is changed.
void ControlBindings::SetKeys(size_t action, std::vector<KeyCode> keys) {
    std::erase(keys, KeyCode::None);
    KeepFirst(keys, kMaxKeys);
    bindings_.at(action).keys = std::move(keys);
    ++revision_;
}

void ControlBindings::SetPad(size_t action, std::vector<PadControl> pad) {
    KeepFirst(pad, kMaxPad);
    bindings_.at(action).pad = std::move(pad);
    ++revision_;
}

// A missing file is normal and leaves the defaults without a log line.
void ControlBindings::Load(Logger& log) {
    ResetToDefaults();
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
    std::string why;
    if (ReadFile(log, &why)) return;
    ResetToDefaults();  // nothing of a file that is not ours is half-applied
    MoveAside(log, why);
}

// False means the file as a whole is unusable, with the reason in `why`. Unknown actions and
// malformed entries are logged and passed over, and the result is still true.
bool ControlBindings::ReadFile(Logger& log, std::string* why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    // Checked before reading, so an oversized file is never brought into memory.
    if (ec || size > kMaxFileBytes) {
        *why = ec ? "unreadable" : "too large";
        return false;
    }
    std::ifstream in(file_, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Catches a failed open as well as a short read, for instance when the file shrank after its
    // size was taken.
    if (!in) {
        *why = "unreadable";
        return false;
    }
    auto doc = BoundedJson::Parse(text, why, kMaxDepth);
    if (!doc) return false;
    if (!doc->is_object()) {
        *why = "not a JSON object";
        return false;
    }
    auto actions = doc->find("actions");
    // An object without "actions" is valid and simply changes nothing.
    if (actions == doc->end()) return true;
    if (!actions->is_object()) {
        *why = "\"actions\" is not an object";
        return false;
    }
    for (auto& [id, entry] : actions->items()) {
        std::optional<size_t> index = ActionIndex(id);
        if (!index) {
            log.Log(LogLevel::Warning, fmt::format("Controls: unknown action {} in {} skipped", Quoted(id), kFileName));
            continue;
        }
        const ControlAction& action = ControlActions()[*index];
        if (!entry.is_object()) {
            log.Log(
                LogLevel::Warning,
                fmt::format("Controls: the entry of {} in {} is not an object; its defaults are kept", id, kFileName));
            continue;
        }
        // Still holds the defaults set by Load, so an entry with only "keys" leaves the pad
        // controls as they were.
        ActionBinding& b = bindings_[*index];
        ReadList(entry, "keys", action, kMaxKeys, KeyFromName, "key", b.keys, log);
        ReadList(entry, "pad", action, kMaxPad, PadControl::Parse, "pad control", b.pad, log);
    }
    ++revision_;
    return true;
}

// Save writes to this same path, so a file that was moved away is not overwritten by it. If the
// move fails, the log line says why and the defaults are used all the same.
void ControlBindings::MoveAside(Logger& log, std::string_view why) const {
    std::string error;
    auto aside = DataFolder::MoveAside(file_, "damaged", {}, &error);
    log.Log(LogLevel::Warning,
            fmt::format("Controls: {} ignored ({}), {}; the default controls are used", file_.string(), why,
                        aside ? "kept as " + aside->string() : "and could not be moved aside: " + error));
}

// Writes every action, defaults and empty lists included, so a reload gives the same bindings even
// if the defaults change later. The ordered JSON type keeps the actions in table order; the plain
// one would sort them by name.
std::string ControlBindings::ToJson() const {
    nlohmann::ordered_json actions = nlohmann::ordered_json::object();
    const auto table = ControlActions();
    for (size_t i = 0; i < table.size(); ++i) {
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        for (KeyCode k : bindings_[i].keys) keys.push_back(std::string(KeyName(k)));
        nlohmann::ordered_json pad = nlohmann::ordered_json::array();
        for (const PadControl& c : bindings_[i].pad) pad.push_back(c.Name());
        // A braced list of pairs that each begin with a string becomes a JSON object, here with
        // the members "keys" and "pad".
        actions[std::string(table[i].id)] = {{"keys", keys}, {"pad", pad}};
    }
    nlohmann::ordered_json doc = {{"version", 1}, {"actions", actions}};
    return doc.dump(2) + "\n";
}

// The folder is created first, and the write is tried only if that worked, so `error` comes from
// the step that failed. Without a file path it returns false and logs nothing.
bool ControlBindings::Save(Logger& log) const {
    if (file_.empty()) return false;
    std::string error;
    if (!DataFolder::Create(file_.parent_path(), &error) ||
        !DataFolder::WriteAtomically(file_, ToJson(), true, &error)) {
        log.Log(LogLevel::Error, "Controls: cannot save " + file_.string() + " (" + error + "); the file is unchanged");
        return false;
    }
    return true;
}

// Lists, in table order, the other actions that can be in use at the same time and share at least
// one key or pad control. Binding C to Handbrake would report ChangeView, since Driving and Camera
// go together. An index out of range makes at() throw.
std::vector<size_t> ControlBindings::ConflictsOf(size_t action) const {
    std::vector<size_t> out;
    const auto table = ControlActions();
    const ActionBinding& mine = bindings_.at(action);
    for (size_t other = 0; other < table.size(); ++other) {
        if (other == action || !CanBeActiveTogether(table[action].context, table[other].context)) continue;
        if (Shares(mine.keys, bindings_[other].keys) || Shares(mine.pad, bindings_[other].pad)) out.push_back(other);
    }
    return out;
}

// Joins the names with " / ", as in "A / LeftShift", and gives "-" when no key is bound.
std::string DescribeKeys(const ActionBinding& binding) {
    std::string out;
    for (KeyCode k : binding.keys) out += (out.empty() ? "" : " / ") + std::string(KeyName(k));
    return out.empty() ? "-" : out;
}

// The pad counterpart, with the same separator and the same "-" for an empty list.
std::string DescribePad(const ActionBinding& binding) {
    std::string out;
    for (const PadControl& c : binding.pad) out += (out.empty() ? "" : " / ") + c.Name();
    return out.empty() ? "-" : out;
}

}  // namespace fh
