/*
 * Turns the text of an address into a Url or refuses it with a reason. Parse checks the length and
 * the characters of the whole text, then picks the file or the http branch by prefix. The http
 * branch cuts the rest into authority and tail and has SplitHostPort and ParsePort check the
 * pieces. Host and port stay views into the caller's text until a Url is filled in, when no check
 * is left to fail. ParsePort and DecodePath fail without a reason, and their callers supply it.
 */
#include "platform/services/net/Url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace fh {

namespace {

// Returns nullopt so that a caller can set the reason and leave in one statement, whatever
// optional type it returns; a null `error` drops the reason.
std::nullopt_t Refuse(std::string* error, std::string_view reason) {
    if (error) *error = std::string(reason);
    return std::nullopt;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool HasControlOrSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Compared unsigned: where char is signed, a UTF-8 byte such as 0xC3 would be negative and
        // count as a control character.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes a file path; a decoded NUL would cut the path short, so it is refused.
std::optional<std::string> DecodePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out += path[i];
            continue;
        }
        // Both digits must be there: in "/a%4" the '%' is at 2 and the size is 4, so 2 + 2 >= 4
        // refuses it, while "/a%41" has size 5 and passes.
        if (i + 2 >= path.size()) return std::nullopt;
        int hi = HexValue(path[i + 1]);
        int lo = HexValue(path[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        char decoded = static_cast<char>(hi * 16 + lo);
        if (decoded == '\0') return std::nullopt;
        out += decoded;
        // Skips the two digits; the loop's own step passes the '%'. A decoded byte is not looked
        // at again, so "%2541" becomes "%41" and not "A".
        i += 2;
    }
    return out;
}

std::optional<int> ParsePort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int port = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars stops at the first character that is not part of the number, so "80x" gives 80
    // with `end` too early and is refused here.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

struct HostPort {
    std::string_view host;
    std::string_view port;  // empty: the scheme's default
};

std::optional<HostPort> SplitBracketed(std::string_view authority, std::string* error) {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return Refuse(error, "unterminated IPv6 address");
    std::string_view inside = authority.substr(1, close - 1);
    bool ok = !inside.empty() && std::all_of(inside.begin(), inside.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
    if (!ok) return Refuse(error, "bad IPv6 address");
    // The brackets stay part of the host, so Origin can append a port to it: "[::1]:8080" gives
    // host "[::1]" and port "8080".
    HostPort out{authority.substr(0, close + 1), {}};
    std::string_view after = authority.substr(close + 1);
    if (after.empty()) return out;
    if (after.front() != ':' || after.size() == 1) return Refuse(error, "bad port");
    out.port = after.substr(1);
    return out;
}

std::optional<HostPort> SplitHostPort(std::string_view authority, std::string* error) {
    if (!authority.empty() && authority.front() == '[') return SplitBracketed(authority, error);
    HostPort out{authority, {}};
    if (std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        out.host = authority.substr(0, colon);
        out.port = authority.substr(colon + 1);
        if (out.port.empty()) return Refuse(error, "bad port");
    }
    if (out.host.empty()) return Refuse(error, "missing host");
    // An IPv6 address without brackets ends here: "::1" splits at its last colon into host ":" and
    // port "1", and ':' is no host character.
    if (!std::all_of(out.host.begin(), out.host.end(), IsHostChar)) return Refuse(error, "bad host name");
    return out;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text, std::string* error) {
    if (text.empty()) return Refuse(error, "empty address");
    if (text.size() > kMaxLength) return Refuse(error, "address too long");
    if (HasControlOrSpace(text)) return Refuse(error, "address contains spaces or control characters");
    if (StartsWithNoCase(text, "file://")) return ParseFile(text.substr(7), error);
    if (StartsWithNoCase(text, "https://")) return ParseHttp(Scheme::Https, text.substr(8), error);
    if (StartsWithNoCase(text, "http://")) return ParseHttp(Scheme::Http, text.substr(7), error);
    return Refuse(error, "unsupported scheme (http, https or file expected)");
}

std::optional<Url> Url::ParseFile(std::string_view rest, std::string* error) {
    // file:///abs/path or file://localhost/abs/path; other hosts are not local files.
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return Refuse(error, "file address must name an absolute local path");
    auto path = DecodePath(rest);
    if (!path) return Refuse(error, "file address has a bad percent escape");
    Url url;
    url.scheme_ = Scheme::File;
    url.target_ = std::move(*path);
    return url;
}

std::optional<Url> Url::ParseHttp(Scheme scheme, std::string_view rest, std::string* error) {
    // The authority ends at the first of these, so an '@' or ':' in the path or query is not taken
    // for credentials or a port.
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // Credentials would end up in logs and process lists; they are not taken this way.
    if (authority.find('@') != std::string_view::npos) return Refuse(error, "credentials in the address are not supported");
    auto hostPort = SplitHostPort(authority, error);
    if (!hostPort) return std::nullopt;
    int port = scheme == Scheme::Https ? 443 : 80;
    if (!hostPort->port.empty()) {
        auto parsed = ParsePort(hostPort->port);
        if (!parsed) return Refuse(error, "bad port");
        port = *parsed;
    }
    std::string target(tail.substr(0, tail.find('#')));
    if (target.empty() || target.front() != '/') target.insert(0, "/");
    Url url;
    url.scheme_ = scheme;
    url.host_ = std::string(hostPort->host);
    url.port_ = port;
    url.target_ = std::move(target);
    return url;
}

std::string Url::Origin() const {
    if (scheme_ == Scheme::File) return "file://";
    return std::string(scheme_ == Scheme::Https ? "https://" : "http://") + host_ + ":" + std::to_string(port_);
}

std::string Url::Redacted() const {
    if (scheme_ == Scheme::File) return "file://" + target_;
    std::string path = target_.substr(0, target_.find('?'));
    return Origin() + path;
}

}  // namespace fh
