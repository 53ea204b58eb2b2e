/*
 * Turns values into the words of a recording line and back, without keeping any state. Writing
 * picks the bare or quoted form of a text and spells numbers exactly. Reading goes in two steps:
 * Split cuts a line into words with quotes and escapes already resolved, then the number readers
 * each take one such word. Once Split is done, a bare word and a quoted one with the same text
 * can't be told apart. The number readers set their output only when the whole word is accepted.
 */
#include "platform/replay/RecordingText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace fh {

namespace {

// Bytes from 0x80 up count as bare, so UTF-8 text needs no quotes. The parameter has to be
// unsigned: as a negative char such a byte would fail the first comparison.
bool Bare(unsigned char c) { return c > 0x20 && c != 0x7f && c != '"' && c != '\\'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One quoted word starting at line[at] (the opening quote); `at` ends past the closing one.
bool ReadQuoted(std::string_view line, size_t& at, std::string& word, std::string& error) {
    // Appends to `word`, so the caller passes an empty one. The loop's first step skips the
    // opening quote.
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            error = fmt::format("a control byte inside a quoted word (column {})", at + 1);
            return false;
        }
        if (c != '\\') {
            word += c;
            continue;
        }
        // A backslash as the last byte leaves the loop and is reported as an unclosed quote.
        if (++at >= line.size()) break;
        switch (line[at]) {
            case '\\': word += '\\'; break;
            case '"': word += '"'; break;
            case 'n': word += '\n'; break;
            case 'r': word += '\r'; break;
            case 't': word += '\t'; break;
            case 'x': {
                // Each digit's index is checked before it is read, and a missing digit counts as a
                // bad one.
                const int hi = at + 1 < line.size() ? HexDigit(line[at + 1]) : -1;
                const int lo = at + 2 < line.size() ? HexDigit(line[at + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    error = fmt::format("\\x needs two hexadecimal digits (column {})", at + 1);
                    return false;
                }
                // For \x1b, hi is 1 and lo is 11, giving 27. Moving on by 2 stops at the second
                // digit, and the loop's own step passes it.
                word += static_cast<char>(hi * 16 + lo);
                at += 2;
                break;
            }
            default:
                error = fmt::format("unknown escape \\{} (column {})", line[at], at + 1);
                return false;
        }
    }
    error = "a quoted word is not closed";
    return false;
}

}  // namespace

std::string RecordingText::Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Tested on the unsigned value, since a signed char of 0x80 or more is negative
                // and would be escaped too. The escape has exactly two digits, so a letter after
                // it isn't taken in: byte 1 followed by "a" gives \x01a.
                if (u < 0x20 || u == 0x7f)
                    out += fmt::format("\\x{:02x}", u);
                else
                    out += c;
        }
    }
    out += '"';
    return out;
}

std::string RecordingText::Word(std::string_view text) {
    // An empty text needs its quotes, or the line would show two spaces in a row, which Split
    // refuses.
    if (text.empty()) return Quote(text);
    for (char c : text)
        if (!Bare(static_cast<unsigned char>(c))) return Quote(text);
    return std::string(text);
}

std::string RecordingText::Double(double value) {
    // Every NaN becomes the same word, so its sign and payload are dropped.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return fmt::format("{:a}", value);
}

// Widening a float to double loses nothing, so ToFloat can demand an exact value when reading it
// back.
std::string RecordingText::Float(float value) { return Double(static_cast<double>(value)); }

std::string RecordingText::Hash(std::uint64_t value) { return fmt::format("{:016x}", value); }

// An empty line succeeds with no words. After a failure `words` still holds those read before the
// bad spot.
bool RecordingText::Split(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t at = 0;
    while (at < line.size()) {
        if (!words.empty()) {
            // Also catches a space at the end of the line and text glued to a closing quote, as in
            // "a"b. Passing it guarantees that a byte follows the space.
            if (line[at] != ' ' || at + 1 >= line.size() || line[at + 1] == ' ') {
                error = fmt::format("words must be parted by one space (column {})", at + 1);
                return false;
            }
            ++at;
        }
        std::string word;
        if (line[at] == '"') {
            if (!ReadQuoted(line, at, word, error)) return false;
        } else {
            const size_t from = at;
            while (at < line.size() && Bare(static_cast<unsigned char>(line[at]))) ++at;
            // Reached for a space at the start of the line, a control byte or a backslash outside
            // quotes.
            if (at == from) {
                error = fmt::format("an unexpected byte 0x{:02x} (column {})", static_cast<unsigned char>(line[at]),
                                    at + 1);
                return false;
            }
            word.assign(line.substr(from, at - from));
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool RecordingText::ToDouble(std::string_view word, double& out) {
    if (word == "nan") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (word == "inf" || word == "-inf") {
        out = word[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    const bool negative = !word.empty() && word[0] == '-';
    std::string_view digits = negative ? word.substr(1) : word;
    // Decimal text such as 1.5 stops here, as only the hexadecimal form is taken.
    if (!digits.starts_with("0x")) return false;
    digits.remove_prefix(2);
    // from_chars wants no 0x prefix but accepts a minus itself, so a second sign is refused here.
    // "-0x1.8p+1" is read as 3 and then negated to -3.
    if (digits.empty() || digits[0] == '-' || digits[0] == '+') return false;
    double v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::hex);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    out = negative ? -v : v;
    return true;
}

bool RecordingText::ToFloat(std::string_view word, float& out) {
    double d = 0;
    if (!ToDouble(word, d)) return false;
    // NaN is settled first because it never equals itself and would fail the exactness test below.
    if (std::isnan(d)) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    // Must come before the cast, since converting a finite double beyond float's range is
    // undefined.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    const auto f = static_cast<float>(d);
    // 1.5 survives the trip through float, while the double nearest 0.1 comes back changed and is
    // refused.
    if (static_cast<double>(f) != d) return false;
    out = f;
    return true;
}

// Both bounds are included. A number too large for long long fails through `ec`, before the bounds
// are looked at.
bool RecordingText::ToInt(std::string_view word, long long lowest, long long highest, long long& out) {
    long long v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return false;
    if (v < lowest || v > highest) return false;
    out = v;
    return true;
}

// For an unsigned type from_chars takes no minus, so "-1" is refused instead of wrapping round.
bool RecordingText::ToUnsigned(std::string_view word, std::uint64_t& out) {
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return false;
    out = v;
    return true;
}

bool RecordingText::ToHash(std::string_view word, std::uint64_t& out) {
    // Hash pads with zeros to 16 digits, so 255 is written 00000000000000ff and a shorter word
    // can't be one of its results.
    if (word.size() != 16) return false;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v, 16);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    out = v;
    return true;
}

}  // namespace fh
