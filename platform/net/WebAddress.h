#pragma once
// Addresses of documents the game fetches, read with libcurl's URL parser:
// which scheme an address has, and a document's path joined onto a server's
// base address as a path (a base that carries a query or a fragment is
// refused, since the joined path would land inside it instead).
//
// Depends on libcurl.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WebAddress {
public:
    // The scheme in lower case ("https", "file"), or empty when `address` is
    // not an absolute URL.
    static std::string scheme(std::string_view address);
    // Whether `address` is an http or https URL.
    static bool isWeb(std::string_view address);

    struct Joined {
        std::optional<std::string> address;
        std::string whyNot; // when address is empty
    };
    // `base` with `path` appended to its path ("https://h/ads/" and
    // "/AdsXML/a.xml" give "https://h/ads/AdsXML/a.xml").
    static Joined joinPath(std::string_view base, std::string_view path);
};

} // namespace engine
