// What a crash, a full disk or a hand edit can leave of events.jsonl and events.sent:
// the next run reads it back, sends what is undelivered and appends after it.
//
// Input layout: the events.sent text, a NUL byte, then the events.jsonl bytes (without
// a NUL the whole input is the journal and there is no delivery mark).
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/services/analytics/EventJournal.h"

using namespace fh;

namespace {

constexpr std::size_t kBatch = 50;
constexpr const char* kProbe = R"({"event":"fuzz_probe"})";

bool IsEvent(const std::string& line) {
    auto doc = nlohmann::json::parse(line, nullptr, false);
    return !doc.is_discarded() && doc.is_object() && doc.contains("event") && doc["event"].is_string();
}

// Reads and acknowledges batches until none is left; true when the probe line came.
bool DeliverAll(EventJournal& journal) {
    bool probe = false;
    // Every batch consumes at least one byte, so the file size bounds the rounds.
    std::error_code ec;
    auto size = std::filesystem::file_size(journal.file(), ec);
    for (std::uint64_t round = 0; round <= size + 1; ++round) {
        std::uint64_t start = journal.deliveredOffset();
        auto batch = journal.ReadUndelivered(kBatch);
        FUZZ_CHECK(batch.events.size() <= kBatch);
        FUZZ_CHECK(batch.end <= size);
        for (const auto& line : batch.events) {
            FUZZ_CHECK(IsEvent(line));
            probe = probe || line == kProbe;
        }
        if (batch.end == journal.deliveredOffset() && batch.events.empty() && batch.skipped == 0) return probe;
        FUZZ_CHECK(batch.end > start || start > size);
        journal.MarkDelivered(batch.end);
    }
    fuzz::Fail("the journal was never read to its end", __FILE__, __LINE__);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view input = fuzz::AsText(bytes, size);
    auto folder = fuzz::CleanFolder();
    std::string_view journalBytes = input;
    if (auto nul = input.find('\0'); nul != std::string_view::npos) {
        fuzz::WriteFile(folder / EventJournal::kSentFileName, input.substr(0, nul));
        journalBytes = input.substr(nul + 1);
    }
    fuzz::WriteFile(folder / EventJournal::kFileName, journalBytes);

    EventJournal journal(folder, fuzz::QuietLogger());
    DeliverAll(journal);
    // A line logged after whatever the file held arrives whole.
    std::string error;
    FUZZ_CHECK(journal.Append({kProbe}, &error));
    FUZZ_CHECK(DeliverAll(journal));
    return 0;
}
