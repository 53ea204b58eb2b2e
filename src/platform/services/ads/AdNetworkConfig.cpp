/*
 * Turns JSON text into the settings the ad network runs on, and answers what a load for a given ad
 * unit brings. Load reads the file and hands its text to Parse, which overwrites the defaults
 * member by member through Reader, so a rejected number or text leaves the default in place.
 * Nested objects get a Reader of their own, whose path names them in log lines. ReportUnknown has
 * to come after a Reader's lookups, because it warns about the keys not yet asked for. OutcomeFor
 * works from the resulting units and fallback.
 */
#include "platform/services/ads/AdNetworkConfig.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Log.h"

namespace fh {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxText = 512;

// Gives the text as a JSON string literal, so quotes and control characters in an id stay escaped
// in messages. The replace handler keeps dump from throwing on invalid UTF-8.
std::string Quoted(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads members of one JSON object, writing a line for each bad or unknown member.
class Reader {
public:
    Reader(const Json& object, std::string where, Logger& log) : object_(object), where_(std::move(where)), log_(log) {}

    // Leaves out untouched when the key is absent or its value is rejected, so the caller's preset
    // survives. Both limits are inclusive.
    void Number(const char* key, double min, double max, double& out) {
        const Json* v = Take(key);
        if (!v) return;
        // A value of another type becomes NAN, so the isfinite test below rejects it together with
        // non-finite numbers.
        double value = v->is_number() ? v->get<double>() : NAN;
        if (!std::isfinite(value) || value < min || value > max)
            return Bad(key, fmt::format("a number from {:g} to {:g}", min, max));
        out = value;
    }
    void Integer(const char* key, int min, int max, int& out) {
        const Json* v = Take(key);
        if (!v) return;
        // A float is refused even when it is whole: 2.0 fails is_number_integer. The range check
        // comes before the narrowing cast to int.
        if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max)
            return Bad(key, fmt::format("a whole number from {} to {}", min, max));
        out = static_cast<int>(v->get<long long>());
    }
    void Text(const char* key, std::string& out) {
        const Json* v = Take(key);
        if (!v) return;
        if (!v->is_string() || v->get_ref<const std::string&>().size() > kMaxText)
            return Bad(key, fmt::format("a string of at most {} bytes", kMaxText));
        out = v->get<std::string>();
    }
    const Json* Object(const char* key) {
        const Json* v = Take(key);
        if (v && !v->is_object()) {
            Bad(key, "an object");
            return nullptr;
        }
        return v;
    }
    const Json* Any(const char* key) { return Take(key); }
    void Bad(const char* key, std::string_view expected) {
        log_.Log(LogLevel::Error, fmt::format("Ads config: {}.{} ignored: expected {}", where_, key, expected));
    }
    // Unknown members are most likely typos: say so once they are all read.
    void ReportUnknown() {
        for (auto& [key, value] : object_.items())
            if (!seen_.count(key))
                log_.Log(LogLevel::Warning, fmt::format("Ads config: unknown member {} in {}", Quoted(key), where_));
    }

private:
    const Json* Take(const char* key) {
        // Marked whatever the lookup finds, so a known member with a bad value is logged by Bad
        // and not again by ReportUnknown.
        seen_.insert(key);
        auto it = object_.find(key);
        // The pointer leads into the parsed document, which has to outlive its use. A JSON null
        // counts as present and goes on to the type checks.
        return it == object_.end() ? nullptr : &*it;
    }

    const Json& object_;
    std::string where_;
    Logger& log_;
    std::set<std::string, std::less<>> seen_;
};

std::optional<AdOutcome::Kind> KindFromText(std::string_view text) {
    if (text == "fill") return AdOutcome::Kind::Fill;
    if (text == "nofill") return AdOutcome::Kind::NoFill;
    if (text == "error") return AdOutcome::Kind::Error;
    return std::nullopt;
}

// Yields nothing only for a wrong JSON type or an unrecognised string; inside an object a bad
// member costs just itself.
std::optional<AdOutcome> ParseOutcome(const Json& value, const std::string& where, Logger& log) {
    AdOutcome outcome;
    // Preset so that an "error" outcome given without code or message still carries details.
    outcome.error = {AdError::kInternal, "Internal error"};
    if (value.is_string()) {
        auto kind = KindFromText(value.get<std::string>());
        if (!kind) {
            log.Log(LogLevel::Error, fmt::format("Ads config: {} ignored: expected \"fill\", \"nofill\" or \"error\"", where));
            return std::nullopt;
        }
        outcome.kind = *kind;
        return outcome;
    }
    if (!value.is_object()) {
        log.Log(LogLevel::Error, fmt::format("Ads config: {} ignored: expected a string or an object", where));
        return std::nullopt;
    }
    Reader r(value, where, log);
    std::string kindText = "fill";
    r.Text("outcome", kindText);
    auto kind = KindFromText(kindText);
    if (!kind) r.Bad("outcome", "\"fill\", \"nofill\" or \"error\"");
    // An unrecognised word is logged and then treated as a fill, the same result as leaving the
    // member out.
    outcome.kind = kind.value_or(AdOutcome::Kind::Fill);
    r.Integer("code", 0, 1000, outcome.error.code);
    r.Text("message", outcome.error.message);
    // -1 lies outside the accepted range, so it marks "not given". An explicit 0 is kept as a
    // latency of zero, while an absent member leaves the optional unset and the network's latency
    // applies.
    double latency = -1;
    r.Number("latency", 0, 600, latency);
    if (latency >= 0) outcome.latency = latency;
    r.Number("watchSeconds", 0, 3600, outcome.watchSeconds);
    // Members merge over the default reward: {"amount": 10} keeps the type "reward" and grants 10.
    if (const Json* reward = r.Object("reward")) {
        Reader rr(*reward, where + ".reward", log);
        rr.Text("type", outcome.reward.type);
        rr.Number("amount", 0, 1e9, outcome.reward.amount);
        rr.ReportUnknown();
    }
    r.Text("headline", outcome.headline);
    r.Text("callToAction", outcome.callToAction);
    r.Text("advertiser", outcome.advertiser);
    r.Integer("images", 0, 4, outcome.images);
    r.ReportUnknown();
    return outcome;
}

std::optional<ViewerPolicy> ParseViewer(const Json& value, Logger& log) {
    if (value.is_string() && value.get<std::string>() == "watch") return ViewerPolicy{ViewerPolicy::Mode::WatchToEnd, 0};
    if (value.is_string() && value.get<std::string>() == "manual") return ViewerPolicy{ViewerPolicy::Mode::Manual, 0};
    if (value.is_object()) {
        Reader r(value, "viewer", log);
        // The same marker as for latency: an object without a usable closeAfter stays at -1 and
        // falls through to the error below.
        double seconds = -1;
        r.Number("closeAfter", 0, 3600, seconds);
        r.ReportUnknown();
        if (seconds >= 0) return ViewerPolicy{ViewerPolicy::Mode::CloseAfter, seconds};
    }
    log.Log(LogLevel::Error, "Ads config: viewer ignored: expected \"watch\", \"manual\" or {\"closeAfter\": seconds}");
    return std::nullopt;
}

void ParseUnits(const Json& units, AdNetworkConfig& config, Logger& log) {
    for (auto& [id, value] : units.items()) {
        if (id.empty() || id.size() > kMaxText) {
            log.Log(LogLevel::Error, "Ads config: a unit with an empty or overlong id ignored");
            continue;
        }
        // A rejected outcome adds no entry, so that id is later resolved as if it had not been
        // listed.
        if (auto outcome = ParseOutcome(value, "units." + Quoted(id), log)) config.units[id] = std::move(*outcome);
    }
}

}  // namespace

AdNetworkConfig AdNetworkConfig::Load(const std::filesystem::path& file, Logger& log) {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        log.Log(LogLevel::Error, fmt::format("Ads config: cannot read {}: {}; using defaults", file.string(), ec.message()));
        return {};
    }
    if (size > kMaxFileBytes) {
        log.Log(LogLevel::Error, fmt::format("Ads config: {} is larger than {} bytes; using defaults", file.string(), kMaxFileBytes));
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Trims to the bytes really read. If the file could not be opened, the text ends up empty and
    // Parse answers with defaults.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text, log);
}

AdNetworkConfig AdNetworkConfig::Parse(std::string_view text, Logger& log) {
    AdNetworkConfig config;
    // With exceptions off, malformed text comes back as a discarded value, tested next.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.Log(LogLevel::Error, "Ads config: not a JSON object; using defaults");
        return config;
    }
    Reader r(doc, "config", log);
    r.Number("latency", 0, 600, config.loadLatencySeconds);
    r.Number("initLatency", 0, 600, config.initLatencySeconds);
    if (const Json* viewer = r.Any("viewer")) config.viewer = ParseViewer(*viewer, log);
    r.Text("deviceId", config.deviceId);
    if (const Json* screen = r.Object("screen")) {
        Reader sr(*screen, "screen", log);
        sr.Integer("width", 1, 16384, config.screenWidth);
        sr.Integer("height", 1, 16384, config.screenHeight);
        sr.ReportUnknown();
    }
    if (const Json* fallback = r.Any("default")) config.fallback = ParseOutcome(*fallback, "default", log);
    if (const Json* units = r.Object("units")) ParseUnits(*units, config, log);
    r.ReportUnknown();
    return config;
}

// An exact unit entry wins, then the fallback, then the built-in rule. With neither configured,
// "test/banner" gets the default fill and "banner" gets an invalid-request error.
AdOutcome AdNetworkConfig::OutcomeFor(std::string_view adUnitId) const {
    if (auto it = units.find(adUnitId); it != units.end()) return it->second;
    if (fallback) return *fallback;
    AdOutcome outcome;
    if (adUnitId.substr(0, 5) == "test/") return outcome;
    outcome.kind = AdOutcome::Kind::Error;
    outcome.error = {AdError::kInvalidRequest, "Ad unit " + Quoted(adUnitId) + " is not configured"};
    return outcome;
}

}  // namespace fh
