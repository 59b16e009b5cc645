#include "platform/net/WebAddress.h"

#include <curl/curl.h>

#include <memory>

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// The parsed address, or null when libcurl does not take it as an absolute URL.
Url parsed(std::string_view address) {
    Url url(curl_url());
    if (!url) return nullptr;
    const std::string text(address);
    // No guessing of a scheme: "example.org/x" is not an address here. A
    // space is taken (an install directory may have one) and sent encoded.
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_ALLOW_SPACE) != CURLUE_OK) return nullptr;
    return url;
}

std::optional<std::string> part(const Url& url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url.get(), which, &text, 0) != CURLUE_OK) return std::nullopt;
    std::string copy(text);
    curl_free(text);
    return copy;
}

} // namespace

std::string WebAddress::scheme(std::string_view address) {
    const Url url = parsed(address);
    return url ? part(url, CURLUPART_SCHEME).value_or("") : "";
}

bool WebAddress::isWeb(std::string_view address) {
    const std::string s = scheme(address);
    return s == "http" || s == "https";
}

WebAddress::Joined WebAddress::joinPath(std::string_view base, std::string_view path) {
    const Url url = parsed(base);
    if (!url) return {std::nullopt, "not an address"};
    // An empty "?" or "#" is dropped by the parser, yet would still turn
    // what follows into a query or a fragment if pasted on: the text decides.
    if (base.find_first_of("?#") != std::string_view::npos || part(url, CURLUPART_QUERY) ||
        part(url, CURLUPART_FRAGMENT))
        return {std::nullopt, "a base address has no query or fragment"};
    std::string joined = part(url, CURLUPART_PATH).value_or("");
    while (!joined.empty() && joined.back() == '/') joined.pop_back();
    if (path.empty() || path.front() != '/') joined += '/';
    joined += path;
    if (curl_url_set(url.get(), CURLUPART_PATH, joined.c_str(), 0) != CURLUE_OK)
        return {std::nullopt, "the path cannot be joined to it"};
    auto address = part(url, CURLUPART_URL);
    if (!address) return {std::nullopt, "the path cannot be joined to it"};
    return {std::move(address), {}};
}

} // namespace engine
