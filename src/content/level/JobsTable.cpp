/*
 * Turns the JSON text of the job table into job offers, or into error lines that say which entry
 * is at fault. ReadBuiltInJobsTable fetches the built-in text and hands it to ReadJobsTable, which
 * parses it and has ReadJob check each entry. Faults travel as TableError inside and end as
 * strings in the caller's list. A table is returned only when the call added no error.
 */
#include "content/level/JobsTable.h"

#include <utility>

#include "content/data/DataTables.h"
#include "content/data/TableField.h"
#include "menu/JobsDataManager.h"

namespace fh::content::level {

namespace {

constexpr const char* kJobsTableFile = "jobs.json";
constexpr int kNeeded = JobsDataManager::kListedJobs;

// "jobs[4] \"Milk churns to the dairy\"" when the entry's name can be read.
std::string EntryName(const TableField& entry) {
    std::string name = entry.path();
    if (!entry.Has("name")) return name;
    // This runs while another fault is being reported, so a name that cannot be read must not
    // throw again; the bare path is used instead.
    try {
        name += " \"" + entry["name"].String() + "\"";
    } catch (const TableError&) {
        // the name's own fault is reported where it is read
    }
    return name;
}

// "jobs.json: jobs[4].prize: ..." becomes "jobs.json: jobs[4] \"Milk churns to the dairy\": prize: ...".
std::string Named(std::string line, const TableField& entry) {
    const std::string& path = entry.path();
    const std::size_t at = line.find(path);
    if (at == std::string::npos) return line;
    const std::size_t end = at + path.size();
    // For a fault in a member the dot after the path is swallowed and ": " put in its place; for a
    // fault of the entry itself the text after the path stays as it is.
    const bool member = end < line.size() && line[end] == '.';
    line.replace(at, member ? path.size() + 1 : path.size(), EntryName(entry) + (member ? ": " : ""));
    return line;
}

JobOffer ReadJob(const TableField& entry) {
    JobOffer job;
    TableField name = entry["name"];
    job.name = name.String();
    if (job.name.empty()) name.Fail("a job needs a name the board can show");
    if (job.name.size() > kMaxJobName)
        name.Fail(std::to_string(job.name.size()) + " characters; a row of the board shows " +
                  std::to_string(kMaxJobName) + " on one line");
    job.prize = entry["prize"].Int(1, kMaxJobPrize);
    return job;
}

}  // namespace

std::optional<JobsTable> ReadJobsTable(std::string_view text, std::string_view source,
                                       std::vector<std::string>& errors) {
    // The caller's list may already hold errors from elsewhere, so success is judged by growth,
    // not by emptiness.
    const std::size_t before = errors.size();
    JobsTable table;
    try {
        nlohmann::json json = TableField::Parse(text, source);
        TableField list = TableField(json, source)["jobs"];
        std::vector<TableField> entries = list.Items();
        // A wrong count is noted without stopping, so the entries present are still checked.
        if (entries.size() != static_cast<std::size_t>(kNeeded))
            errors.push_back(std::string(source) + ": jobs: " + std::to_string(entries.size()) + " jobs; the board's " +
                             std::to_string(JobsDataManager::kMaximumJobTier + 1) + " tiers of " +
                             std::to_string(JobsDataManager::kStepValue) + " need " + std::to_string(kNeeded));
        // Each entry on its own: one bad entry does not hide the faults of the next.
        for (const TableField& entry : entries) {
            try {
                table.jobs.push_back(ReadJob(entry));
            } catch (const TableError& e) {
                // A failed entry leaves no gap, so later jobs would sit at the wrong index; the
                // whole table is dropped below.
                errors.push_back(Named(e.what(), entry));
            }
        }
    } catch (const TableError& e) {
        errors.emplace_back(e.what());
    }
    if (errors.size() != before) return std::nullopt;
    return table;
}

std::optional<JobsTable> ReadBuiltInJobsTable(std::vector<std::string>& errors) {
    std::optional<std::string_view> text = data::Table(kJobsTableFile, errors);
    if (!text) return std::nullopt;
    return ReadJobsTable(*text, kJobsTableFile, errors);
}

}  // namespace fh::content::level
