#include "platform/localization/Localization.h"

#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// Texts group terms a level or two deep; far deeper nesting is a damaged or
// hostile file. Bounding it keeps the parsed tree, and the walk below, small.
constexpr int maxNesting = 32;

// Parses the text, or gives null when it is not JSON or is nested deeper than
// maxNesting. The parser's callback sees each container's depth before it is
// built: deeper ones are dropped unbuilt and the whole file is refused.
std::optional<nlohmann::json> parseBounded(std::string_view json) {
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                                    nlohmann::json&) {
        const bool opens =
            event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= maxNesting) tooDeep = true;
        return !tooDeep;
    };
    auto parsed = nlohmann::json::parse(json.begin(), json.end(), limitDepth, false);
    if (tooDeep || parsed.is_discarded()) return std::nullopt;
    return parsed;
}

// `term` holds the prefix of the object being walked and is restored on return.
void flatten(const nlohmann::json& object, std::string& term, Table& out, std::string_view source) {
    const std::size_t prefixLength = term.size();
    for (const auto& [name, value] : object.items()) {
        if (prefixLength != 0) term += '/';
        term += name;
        if (value.is_string()) out[term] = value.get<std::string>();
        else if (value.is_object()) flatten(value, term, out, source);
        else Log::warning("Localization: {}: the entry {} is not a text; skipped", source, term);
        term.resize(prefixLength);
    }
}

} // namespace

bool Localization::loadFile(const std::filesystem::path& file) {
    std::string whyNot;
    const auto bytes = DataDirectory::readFile(file, maxFileBytes, &whyNot);
    if (!bytes) {
        Log::error("Localization: cannot read {}: {}", file.string(), whyNot);
        return false;
    }
    return loadText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file.string());
}

bool Localization::loadText(std::string_view json, std::string_view source) {
    const auto parsed = parseBounded(json);
    if (!parsed || !parsed->is_object()) {
        Log::error("Localization: {} is not a JSON object of texts; the texts are unchanged", source);
        return false;
    }
    Table loaded;
    std::string term;
    flatten(*parsed, term, loaded, source);
    table_ = std::move(loaded);
    reportedMissing_.clear();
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
    if (reportedMissing_.emplace(term).second)
        Log::warning("Localization: no text for the term \"{}\"; showing the term", term);
    return std::string(term);
}

} // namespace engine
