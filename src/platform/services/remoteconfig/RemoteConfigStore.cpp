#include "platform/services/remoteconfig/RemoteConfigStore.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/remoteconfig/RemoteConfigFetcher.h"

namespace fh {

namespace {
// Room for a full document plus the envelope.
constexpr std::uintmax_t kMaxFileBytes = 2 * RemoteConfigFetcher::kMaxDocumentBytes;
}  // namespace

RemoteConfigStore::RemoteConfigStore(std::filesystem::path folder) {
    if (!folder.empty()) file_ = folder / kFileName;
}

std::optional<RemoteConfigStore::Snapshot> RemoteConfigStore::Load(Logger& log) const {
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(file_, ec);
    if (ec || size > kMaxFileBytes) {
        MoveAside(log, ec ? "unreadable" : "too large");
        return std::nullopt;
    }
    std::ifstream in(file_, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));

    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        MoveAside(log, "not a saved configuration");
        return std::nullopt;
    }
    std::string error;
    auto values = RemoteConfigFetcher::ParseDocument(doc["values"].dump(), &error);
    if (!values) {
        MoveAside(log, error);
        return std::nullopt;
    }
    Snapshot snapshot;
    snapshot.values = std::move(*values);
    if (auto it = doc.find("fetchedAt"); it != doc.end() && it->is_number_integer())
        snapshot.fetchedAtMs = it->get<std::int64_t>();
    return snapshot;
}

bool RemoteConfigStore::Save(const Snapshot& snapshot, Logger& log) const {
    if (file_.empty()) return false;
    nlohmann::json doc = {{"fetchedAt", snapshot.fetchedAtMs}, {"values", snapshot.values}};
    std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    auto temp = file_;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            log.Log(LogLevel::Error, fmt::format("Remote config: cannot write {}", temp.string()));
            return false;
        }
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        log.Log(LogLevel::Error, fmt::format("Remote config: cannot replace {}: {}", file_.string(), ec.message()));
        return false;
    }
    return true;
}

void RemoteConfigStore::MoveAside(Logger& log, std::string_view reason) const {
    auto aside = file_;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    log.Log(LogLevel::Warning, fmt::format("Remote config: saved configuration {} ignored ({}), kept as {}", file_.string(),
                                           reason, aside.string()));
}

}  // namespace fh
