/*
 * Fills in a request for each of the three convenience calls and passes it to the virtual start(),
 * whose id or refusal goes straight back to the caller. The free functions keep no state:
 * overCap() and completionError() judge the size and the outcome of a transfer, and bodyTooLarge()
 * words the first verdict. The address helpers work on text alone, and urlRoot() cuts an address
 * only after isWebUrl() has accepted it.
 */
#include "platform/net/HttpClient.h"

#include <cctype>
#include <cstdio>

namespace plat {

RequestId HttpClient::get(const std::string& url, HttpHandlers h, std::uint64_t maxBytes) {
    HttpRequest r;
    r.url = url;
    r.maxBytes = maxBytes;
    return start(std::move(r), std::move(h));
}

RequestId HttpClient::stream(const std::string& url, HttpHandlers h, std::uint64_t maxBytes) {
    HttpRequest r;
    r.url = url;
    r.streaming = true;
    r.maxBytes = maxBytes;
    return start(std::move(r), std::move(h));
}

RequestId HttpClient::postJson(const std::string& url, std::string json, HttpHandlers h, std::uint64_t maxBytes) {
    HttpRequest r;
    r.maxBytes = maxBytes;
    r.method = HttpRequest::Method::Post;
    r.url = url;
    r.body = std::move(json);
    r.contentType = "application/json";
    return start(std::move(r), std::move(h));
}

std::optional<std::string> completionError(int status, std::uint64_t bytes, std::uint64_t announced) {
    if (status >= 400) return "HTTP status " + std::to_string(status);
    // With no announced length (0) a transfer cannot count as short.
    if (announced > 0 && bytes < announced)
        return "transfer ended short: " + std::to_string(bytes) + " of " + std::to_string(announced) + " bytes";
    return std::nullopt;
}

std::string bodyTooLarge(std::uint64_t maxBytes) {
    return "the body is larger than " + std::to_string(maxBytes) + " bytes";
}

bool overCap(std::uint64_t maxBytes, std::uint64_t announced, std::uint64_t bytes, std::uint64_t more) {
    // The middle test must come before the last: once bytes <= maxBytes is known, the unsigned
    // subtraction cannot wrap, and bytes + more is never formed, so it cannot overflow. With a cap
    // of 100 and 90 received, 10 more fit and 11 do not.
    return announced > maxBytes || bytes > maxBytes || more > maxBytes - bytes;
}

namespace {
std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

bool isWebUrl(std::string_view url) {
    const auto sep = url.find("://");
    if (sep == std::string_view::npos) return false;
    const std::string scheme = lower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https") return false;
    const auto rest = url.substr(sep + 3);
    const auto end = rest.find_first_of("/?#");
    const auto host = rest.substr(0, end);
    return !host.empty() && host.find_first_of(" \t\r\n") == std::string_view::npos;
}

std::string urlRoot(std::string_view url) {
    if (!isWebUrl(url)) return "";
    const auto sep = url.find("://");
    const auto rest = url.substr(sep + 3);
    const auto end = rest.find_first_of("/?#");
    return std::string(url.substr(0, sep + 3)) + std::string(rest.substr(0, end)) + "/";
}

std::string encodePath(std::string_view path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            out += ch;
        } else {
            out += '%';
            // High four bits first, then the low four: a space (0x20) becomes "%20". '%' is
            // encoded as well, so encoding a path twice turns "%20" into "%2520".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string withCacheBreaker(std::string_view url, double random01) {
    char num[32];
    std::snprintf(num, sizeof num, "%.17g", random01);
    std::string out(url);
    out += (out.find('?') == std::string::npos) ? "?r=" : "&r=";
    out += num;
    return out;
}

} // namespace plat
