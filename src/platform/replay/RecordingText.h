#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

// The words of a recording's lines. A line is words parted by single spaces; a word
// is bare (no space, quote or control character) or quoted, and a quoted one holds
// any bytes, with \\, \", \n, \r, \t and \xHH for the rest of the control bytes.
// Numbers are written so that they read back bit for bit: floating-point ones in
// hexadecimal ("0x1.8p+1", "nan", "inf", "-inf"), integers in decimal, hashes in hex.
class RecordingText {
public:
    static std::string Quote(std::string_view text);
    // Bare when it can be, else quoted.
    static std::string Word(std::string_view text);
    static std::string Double(double value);
    static std::string Float(float value);
    static std::string Hash(std::uint64_t value);

    // The words of `line`; false (and why) for a quote left open, a bad escape, or
    // words not parted by exactly one space.
    static bool Split(std::string_view line, std::vector<std::string>& words, std::string& error);

    // Each reads one whole word, and nothing else, in the form written above.
    static bool ToDouble(std::string_view word, double& out);
    // Only a value a float holds exactly: a double that would round is refused.
    static bool ToFloat(std::string_view word, float& out);
    static bool ToInt(std::string_view word, long long lowest, long long highest, long long& out);
    static bool ToUnsigned(std::string_view word, std::uint64_t& out);
    static bool ToHash(std::string_view word, std::uint64_t& out);
};

}  // namespace fh
