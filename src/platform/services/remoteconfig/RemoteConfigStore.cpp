/*
 * Reads and writes the saved parameter sets as one JSON file. Load checks the size, reads the
 * text, parses it and turns the objects into snapshots through ReadSnapshot; a step that refuses
 * the content leaves a reason that MoveAside logs. Save goes the other way through ToJson and
 * DataFolder. The path fixed in the constructor is the one member, and an empty path turns both
 * directions off.
 */
#include "platform/services/remoteconfig/RemoteConfigStore.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/files/BoundedJson.h"
#include "platform/services/files/DataFolder.h"
#include "platform/services/remoteconfig/RemoteConfigFetcher.h"

namespace fh {

namespace {

using Json = nlohmann::json;

// Room for a full document plus the envelope, twice (active and fetched).
constexpr std::uintmax_t kMaxFileBytes = 4 * RemoteConfigFetcher::kMaxDocumentBytes;
// The envelope, a snapshot and its values: nothing in the file goes deeper.
constexpr std::size_t kMaxDepth = 3;

// One {"fetchedAt", "values"} object; `why` says what is wrong with it.
std::optional<RemoteConfigStore::Snapshot> ReadSnapshot(const Json& object, std::string* why) {
    if (!object.is_object()) {
        *why = "not a saved configuration";
        return std::nullopt;
    }
    // The object's other keys are not looked at, which lets the root, with its extra "fetched"
    // member, be read by this same function.
    auto values = object.find("values");
    if (values == object.end() || !values->is_object()) {
        *why = "no \"values\" object";
        return std::nullopt;
    }
    RemoteConfigStore::Snapshot snapshot;
    for (auto& [name, value] : values->items()) {
        if (!value.is_string()) {
            *why = "value of " + Json(name).dump(-1, ' ', false, Json::error_handler_t::replace) + " is not a string";
            return std::nullopt;
        }
        snapshot.values.emplace(name, value.get<std::string>());
    }
    // A missing time leaves fetchedAtMs at 0, and so does a fractional number such as 12.5.
    if (auto at = object.find("fetchedAt"); at != object.end()) {
        // A time out of range is kept as an unknown age, not a refused file.
        if (at->is_number_integer()) snapshot.fetchedAtMs = at->get<std::int64_t>();
        else if (!at->is_number()) {
            *why = "\"fetchedAt\" is not a number";
            return std::nullopt;
        }
    }
    return snapshot;
}

Json ToJson(const RemoteConfigStore::Snapshot& snapshot) {
    // Each inner pair starts with a string, so nlohmann builds an object here, not an array of
    // arrays.
    return {{"fetchedAt", snapshot.fetchedAtMs}, {"values", snapshot.values}};
}

}  // namespace

RemoteConfigStore::RemoteConfigStore(std::filesystem::path folder) {
    if (!folder.empty()) file_ = folder / kFileName;
}

std::optional<RemoteConfigStore::Contents> RemoteConfigStore::Load(Logger& log) const {
    std::error_code ec;
    // A failed existence check also yields false, so that case counts as no file and nothing is
    // moved.
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(file_, ec);
    // The size is tested before the buffer is allocated, so an oversized file never costs that
    // memory.
    if (ec || size > kMaxFileBytes) {
        MoveAside(log, ec ? "unreadable" : "too large");
        return std::nullopt;
    }
    std::ifstream in(file_, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Keeps just the bytes that arrived; if the file could not be opened, the text ends up empty.
    text.resize(static_cast<std::size_t>(in.gcount()));

    std::string why;
    auto doc = BoundedJson::Parse(text, &why, kMaxDepth);
    std::optional<Contents> contents;
    if (doc) {
        if (auto active = ReadSnapshot(*doc, &why)) contents = Contents{std::move(*active), std::nullopt};
    }
    if (contents) {
        if (auto fetched = doc->find("fetched"); fetched != doc->end()) {
            contents->fetched = ReadSnapshot(*fetched, &why);
            // A bad "fetched" part refuses the whole file, even though the active set was read
            // without trouble.
            if (!contents->fetched) contents.reset();
        }
    }
    if (!contents) MoveAside(log, why);
    return contents;
}

bool RemoteConfigStore::Save(const Contents& contents, Logger& log) const {
    if (file_.empty()) return false;
    Json doc = ToJson(contents.active);
    if (contents.fetched) doc["fetched"] = ToJson(*contents.fetched);
    // With the replace handler, invalid UTF-8 in a value becomes a replacement character; the
    // default handler would throw.
    std::string text = doc.dump(1, '\t', false, Json::error_handler_t::replace);
    std::string error;
    if (!DataFolder::Create(file_.parent_path(), &error) || !DataFolder::WriteAtomically(file_, text, false, &error)) {
        log.Log(LogLevel::Error, "Remote config: cannot save the configuration: " + error);
        return false;
    }
    return true;
}

void RemoteConfigStore::MoveAside(Logger& log, std::string_view reason) const {
    std::string error;
    // A failed move changes only the log line; Load returns nothing either way.
    auto aside = DataFolder::MoveAside(file_, "damaged", {}, &error);
    log.Log(LogLevel::Warning, fmt::format("Remote config: saved configuration {} ignored ({}), {}", file_.string(), reason,
                                           aside ? "kept as " + aside->string() : "and could not be moved aside: " + error));
}

}  // namespace fh
