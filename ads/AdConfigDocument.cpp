/*
 * Turns downloaded XML text into lists and identifiers, with small helpers for splitting, checking
 * and logging text. parseAdConfig refuses the whole text on a syntax error, a document type or a
 * missing root, leaving wellFormed false and a reason in error. Otherwise it walks the records in
 * document order and fills each one in a fixed sequence: interstitial lists, rewarded list, native
 * list, logged unit, then identifiers. The first failure stores its reason, keeps the partial
 * record and ends the walk.
 */
#include "ads/AdConfigDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace {

// Array order is reading order: with OnSuccess missing, only slot 0 is filled. Slot 3 is left out
// because the rewarded and native lists use it.
constexpr std::array<std::pair<const char*, int>, 4> interstitialAttributes{
    {{"MainMenu", 0}, {"OnSuccess", 1}, {"OnFailure", 2}, {"LoadingScene1", 4}}};

// The attribute's text, or why it cannot be used.
std::optional<std::string> attribute(const pugi::xml_node& node, const char* name, std::string& why) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        why = std::string("missing attribute ") + name;
        return std::nullopt;
    }
    const std::size_t length = std::strlen(a.value());
    // Exactly 4096 bytes still pass; 4097 are refused.
    if (length > maxAttributeLength) {
        why =
            std::string("attribute ") + name + " is longer than " + std::to_string(maxAttributeLength) + " characters";
        return std::nullopt;
    }
    return std::string(a.value(), length);
}

bool hasDocumentType(const pugi::xml_document& doc) {
    for (const pugi::xml_node& n : doc.children())
        if (n.type() == pugi::node_doctype) return true;
    return false;
}

} // namespace

// "a,,b," gives "a", "", "b" and "". Empty text gives one empty piece, so the result has at least
// one element.
std::vector<std::string> splitAtCommas(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        pieces.emplace_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return pieces;
        start = comma + 1;
    }
}

// The range leaves out the space as well as control characters. Bytes from 0x80 up fail whether
// char is signed (negative, below 0x21) or unsigned (above 0x7e). An empty identifier passes,
// since all_of is true on an empty range.
bool isAcceptableIdentifier(std::string_view id) {
    return id.size() <= maxIdentifierLength &&
        std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x21 && c <= 0x7e; });
}

// Line breaks and other control characters become spaces. The cast keeps UTF-8 bytes from 0x80 up
// from counting as negative and being blanked. A 600-byte body gives its first 512 bytes, then "
// ... (600 bytes)".
std::string logPrefix(std::string_view body) {
    std::string out(body.substr(0, loggedBodyPrefix));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (body.size() > loggedBodyPrefix) out += " ... (" + std::to_string(body.size()) + " bytes)";
    return out;
}

AdConfigDocument parseAdConfig(std::string_view text) {
    AdConfigDocument result;
    pugi::xml_document doc;
    // The document type is kept in the tree only to refuse it: a server's
    // document has no business declaring entities.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        result.error =
            std::string("not well-formed XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
        return result;
    }
    if (hasDocumentType(doc)) {
        result.error = "the document declares a document type, which is not accepted";
        return result;
    }
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        result.error = "the document has no root element";
        return result;
    }
    result.wellFormed = true;
    for (const pugi::xml_node& node : root.children("IDs")) {
        AdConfigRecord record;
        std::string why;
        // Moves the record away, so each caller must leave the loop straight after it.
        const auto stop = [&] {
            record.stoppedBy = why;
            result.records.push_back(std::move(record));
        };
        bool whole = true;
        for (const auto& [name, slot] : interstitialAttributes) {
            auto value = attribute(node, name, why);
            if (!value) {
                whole = false;
                break;
            }
            record.interstitial.push_back({slot, splitAtCommas(*value)});
        }
        if (!whole) {
            stop();
            break;
        }
        auto reward = attribute(node, "onReward", why);
        if (!reward) {
            stop();
            break;
        }
        record.rewarded = splitAtCommas(*reward);
        auto native = attribute(node, "onNative", why);
        if (!native) {
            stop();
            break;
        }
        record.native = splitAtCommas(*native);
        // Only the length is checked here. A unit containing a space is therefore kept for the
        // log, although the stricter check below then leaves ids unset.
        record.loggedInterstitialUnit = attribute(node, adIdAttributes[0], why);
        if (!record.loggedInterstitialUnit) {
            stop();
            break;
        }
        // Filled aside and moved into the record only when all 13 attributes pass, so a record
        // never carries half a set.
        std::array<std::string, adIdCount> ids{};
        for (std::size_t i = 0; i < adIdAttributes.size() && whole; ++i) {
            const pugi::xml_attribute a = node.attribute(adIdAttributes[i]);
            if (!a) {
                why = std::string("missing attribute ") + adIdAttributes[i];
                whole = false;
            } else if (!isAcceptableIdentifier(a.value())) {
                why = std::string("identifier ") + adIdAttributes[i] + " is not printable ASCII of at most " +
                    std::to_string(maxIdentifierLength) + " characters";
                whole = false;
            } else {
                ids[i] = a.value();
            }
        }
        if (!whole) {
            stop();
            break;
        }
        record.ids = std::move(ids);
        result.records.push_back(std::move(record));
    }
    return result;
}
