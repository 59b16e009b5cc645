/*
 * Fills a table of texts by term from JSON and answers lookups from it. loadFile reads the whole
 * file into memory and passes it to loadText, which parses it, flattens nested objects into joined
 * terms, replaces the table and raises the change event. A lookup through text() falls back to the
 * term itself.
 */
#include "platform/misc/Localization.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// A nested entry and a flat name such as "A/B" can give the same term; the one visited later
// overwrites the other.
void flatten(const nlohmann::json& object, const std::string& prefix, Table& out, std::string_view source) {
    for (const auto& [name, value] : object.items()) {
        const std::string term = prefix.empty() ? name : prefix + "/" + name;
        if (value.is_string()) out[term] = value.get<std::string>();
        else if (value.is_object()) flatten(value, term, out, source);
        else Log::warning("Localization: " + std::string(source) + ": the entry " + term + " is not a text; skipped");
    }
}

} // namespace

bool Localization::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("Localization: cannot open " + file.string());
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return loadText(content.str(), file.string());
}

bool Localization::loadText(std::string_view json, std::string_view source) {
    // The last argument turns parse exceptions off, so malformed input comes back as a discarded
    // value.
    const auto parsed = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::error("Localization: " + std::string(source) + " is not a JSON object of texts; the texts are unchanged");
        return false;
    }
    Table loaded;
    flatten(parsed, "", loaded, source);
    table_ = std::move(loaded);
    // Lets a term that the new table lacks as well be logged again.
    reportedMissing_.clear();
    // Comes last because listeners such as Localize::apply read the table during the call.
    changed_.invoke();
    return true;
}

void Localization::setText(std::string term, std::string text) {
    table_[std::move(term)] = std::move(text);
    changed_.invoke();
}

void Localization::clear() {
    table_.clear();
    reportedMissing_.clear();
    changed_.invoke();
}

std::optional<std::string> Localization::find(std::string_view term) const {
    auto it = table_.find(term);
    if (it == table_.end()) return std::nullopt;
    return it->second;
}

std::string Localization::text(std::string_view term) const {
    if (auto found = find(term)) return *found;
    // emplace tells whether the term was newly added, so repeated misses stay silent until the set
    // is cleared.
    if (reportedMissing_.emplace(term).second)
        Log::warning("Localization: no text for the term \"" + std::string(term) + "\"; showing the term");
    return std::string(term);
}

} // namespace engine
