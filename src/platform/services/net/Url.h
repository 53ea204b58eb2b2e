#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fh {

// A service address taken from the command line, split and checked before any request
// is built from it. Only http, https and file addresses are accepted; everything else,
// and anything malformed, is refused with a reason.
class Url {
public:
    enum class Scheme { Http, Https, File };

    static constexpr std::size_t kMaxLength = 2048;

    // The parsed address, or empty with the reason in `error`.
    static std::optional<Url> Parse(std::string_view text, std::string* error = nullptr);

    Scheme scheme() const { return scheme_; }
    bool IsHttp() const { return scheme_ != Scheme::File; }
    const std::string& host() const { return host_; }  // empty for file
    int port() const { return port_; }                 // 0 for file
    // Path and query as sent in the request line ("/" at least); the local path for file.
    const std::string& target() const { return target_; }
    // "http://host:port": what an HTTP client is made for.
    std::string Origin() const;
    // For log lines: scheme, host, port and path only, since a query may carry a key.
    std::string Redacted() const;

private:
    static std::optional<Url> ParseFile(std::string_view rest, std::string* error);
    static std::optional<Url> ParseHttp(Scheme scheme, std::string_view rest, std::string* error);

    Scheme scheme_ = Scheme::Http;
    std::string host_;
    int port_ = 0;
    std::string target_;
};

}  // namespace fh
