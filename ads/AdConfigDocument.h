#pragma once
// Reading the downloaded ad configuration. The document comes from a server,
// so nothing in it is trusted: it is parsed without a document type (and so
// without entities of its own), an attribute longer than `maxAttributeLength`
// stops its record, and an identifier must be printable ASCII of at most
// `maxIdentifierLength` characters before it is stored.
//
// Each "IDs" child of the root is one record, read attribute by attribute in
// the game's order; the first attribute that is missing or refused ends the
// record (what was read before it still applies) and every later record.

#include "ads/AdTypes.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t maxAttributeLength = 4096;
inline constexpr std::size_t maxIdentifierLength = 256;
// How much of a downloaded body reaches the log.
inline constexpr std::size_t loggedBodyPrefix = 512;

struct AdConfigRecord {
    struct SlotList {
        int slot;
        std::vector<std::string> pieces;
    };
    std::vector<SlotList> interstitial;               // slots 0, 1, 2 and 4, as far as read
    std::optional<std::vector<std::string>> rewarded; // slot 3
    std::optional<std::vector<std::string>> native;   // slot 3
    std::optional<std::string> loggedInterstitialUnit;
    // All 15 entries (13 and 14 empty), only when the whole record was read.
    std::optional<std::array<std::string, adIdCount>> ids;
    std::string stoppedBy; // why the record ended early; empty when it was whole
};

struct AdConfigDocument {
    bool wellFormed = false;
    std::string error;                   // why the text is no document
    std::vector<AdConfigRecord> records; // the last one may be cut short
};

AdConfigDocument parseAdConfig(std::string_view text);
// The text split at every comma: no trimming, empty pieces kept.
std::vector<std::string> splitAtCommas(std::string_view text);
bool isAcceptableIdentifier(std::string_view id);
// A bounded, single-line prefix of a body for the log.
std::string logPrefix(std::string_view body);
