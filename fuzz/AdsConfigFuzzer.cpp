// The downloaded ad configuration on any bytes, through the game's own
// reader: whatever the server sends, the slot lists and identifiers that
// come out stay within their bounds, and a cut-short record is the last.
#include "ads/AdConfigDocument.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const AdConfigDocument doc = parseAdConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzzCheck(doc.wellFormed || doc.records.empty(), "a document that is refused configures nothing");
    for (std::size_t r = 0; r < doc.records.size(); ++r) {
        const AdConfigRecord& record = doc.records[r];
        fuzzCheck(record.ids.has_value() == record.stoppedBy.empty(), "identifiers come only with a whole record");
        fuzzCheck(record.ids || r + 1 == doc.records.size(), "a cut-short record is the last one read");
        fuzzCheck(record.interstitial.size() <= 4, "four interstitial slots at most");
        for (const auto& list : record.interstitial) {
            std::size_t characters = list.pieces.size() - 1; // the commas
            for (const auto& piece : list.pieces) characters += piece.size();
            fuzzCheck(characters <= maxAttributeLength, "a list comes from a bounded attribute");
            fuzzCheck(list.slot >= 0 && list.slot <= 4 && list.slot != 3,
                      "interstitial lists fill slots 0, 1, 2 and 4");
        }
        if (record.ids) {
            for (std::size_t i = 0; i < record.ids->size(); ++i) {
                fuzzCheck(isAcceptableIdentifier((*record.ids)[i]), "every stored identifier is printable and bounded");
                if (i >= 13) fuzzCheck((*record.ids)[i].empty(), "indexes 13 and 14 are never filled");
            }
        }
    }
    return 0;
}
