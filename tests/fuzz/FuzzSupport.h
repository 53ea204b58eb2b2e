#pragma once
// Shared pieces of the fuzz targets. Each target is one LLVMFuzzerTestOneInput: under
// the fuzz preset libFuzzer drives it, on the ordinary build FuzzDriver.cpp feeds it
// the saved regression inputs.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace fh::fuzz {

// A property the code under test promises was broken: abort, so the fuzzer keeps the
// input and the regression run fails.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) ::fh::fuzz::Fail(#condition, __FILE__, __LINE__); \
    } while (0)

// This process's scratch folder, emptied before every input so no run sees the last
// one's files.
inline std::filesystem::path CleanFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "farmhaul-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    return folder;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A logger that keeps nothing: refused inputs are the common case and their lines
// would drown the fuzzer's own output.
inline Logger& QuietLogger() {
    static Logger* log = [] {
        auto* l = new Logger;
        l->SetSink([](const LogRecord&) {});
        return l;
    }();
    return *log;
}

}  // namespace fh::fuzz
