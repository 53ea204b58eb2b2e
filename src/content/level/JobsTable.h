#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fh::content::level {

// One job of the phone's jobs board.
struct JobOffer {
    std::string name;
    int prize = 0;  // coins
};

// The board's jobs, tier by tier: entries 3t, 3t + 1 and 3t + 2 make tier t.
struct JobsTable {
    std::vector<JobOffer> jobs;
};

// The highest prize a job may pay; more is a slip of the keyboard.
inline constexpr int kMaxJobPrize = 100000;
// The longest name a row of the board shows on one line.
inline constexpr std::size_t kMaxJobName = 25;

// Reads and checks a jobs table (JSON text named `source` in error lines). It must
// list exactly the jobs the board's tiers need, each with a name of 1 to
// kMaxJobName characters and a prize of 1 coin or more. Every fault is one line naming the entry:
//   jobs.json: jobs[4] "Milk churns to the dairy": prize: -5 is outside 1..100000
// With any fault there is no table.
std::optional<JobsTable> ReadJobsTable(std::string_view text, std::string_view source,
                                       std::vector<std::string>& errors);
// The table built into the game (src/content/data/jobs.json).
std::optional<JobsTable> ReadBuiltInJobsTable(std::vector<std::string>& errors);

}  // namespace fh::content::level
