#pragma once
// The game's texts by term: a table read from a JSON file in data/texts
// (one file per language, e.g. "en.json"). The file is one object of
// term -> text; nested objects group terms, and their names join with "/"
// ({"Instructions": {"Level1": "..."}} holds the term "Instructions/Level1").
//
// A term with no text reads as the term itself (logged once per term), so a
// missing translation shows something meaningful instead of nothing. A file
// that cannot be read, or is nested far deeper than texts ever are, leaves the
// current table as it was.

#include "platform/core/Event.h"
#include "platform/core/System.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Engine;

class Localization : public System {
public:
    static constexpr SystemOrder frameOrder = SystemOrder::Localization;
    explicit Localization(Engine&) {}

    // A texts file is a few kilobytes; anything past this is not one.
    static constexpr std::size_t maxFileBytes = 4 * 1024 * 1024;

    // Replaces the table with the file's; false (logged) when the file is
    // missing, not a regular file, bigger than maxFileBytes, not such an
    // object or nested too deeply. Entries that are not text are
    // skipped with a warning.
    bool loadFile(const std::filesystem::path& file);
    bool loadText(std::string_view json, std::string_view sourceName = "texts");

    void setText(std::string term, std::string text);
    void clear();

    std::string text(std::string_view term) const;
    std::optional<std::string> find(std::string_view term) const;
    bool has(std::string_view term) const { return table_.count(term) != 0; }
    std::size_t size() const { return table_.size(); }

    // Raised after the table changed (a language switch): localised widgets refresh.
    Event<>& changed() { return changed_; }

private:
    std::map<std::string, std::string, std::less<>> table_;
    mutable std::set<std::string, std::less<>> reportedMissing_;
    Event<> changed_;
};

} // namespace engine
