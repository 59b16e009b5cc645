// The browser's WebAddress: the page's own URL parser in place of libcurl's,
// with the same rules (no guessed scheme, no base with a query or fragment).

#include "platform/net/WebAddress.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

// The scheme of an absolute URL, or "" (the caller frees the text).
EM_JS(char*, urlScheme, (const char* address), {
    try {
        var protocol = new URL(UTF8ToString(address)).protocol;
        return allocateUTF8(protocol.slice(0, protocol.length - 1).toLowerCase());
    } catch (e) {
        return allocateUTF8("");
    }
});

// `base` with `path` on its path, or "" when the base is no absolute URL.
EM_JS(char*, urlJoined, (const char* base, const char* path), {
    try {
        var url = new URL(UTF8ToString(base));
        var tail = UTF8ToString(path);
        var head = url.pathname;
        while (head.endsWith("/")) head = head.slice(0, head.length - 1);
        url.pathname = head + (tail.charAt(0) === "/" ? "" : "/") + tail;
        return allocateUTF8(url.href);
    } catch (e) {
        return allocateUTF8("");
    }
});

std::string taken(char* text) {
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return text ? std::string(text) : std::string();
}

} // namespace

std::string WebAddress::scheme(std::string_view address) { return taken(urlScheme(std::string(address).c_str())); }

bool WebAddress::isWeb(std::string_view address) {
    const std::string s = scheme(address);
    return s == "http" || s == "https";
}

WebAddress::Joined WebAddress::joinPath(std::string_view base, std::string_view path) {
    if (scheme(base).empty()) return {std::nullopt, "not an address"};
    if (base.find_first_of("?#") != std::string_view::npos) return {std::nullopt, "a base address has no query or fragment"};
    std::string joined = taken(urlJoined(std::string(base).c_str(), std::string(path).c_str()));
    if (joined.empty()) return {std::nullopt, "the path cannot be joined to it"};
    return {std::move(joined), {}};
}

} // namespace engine
