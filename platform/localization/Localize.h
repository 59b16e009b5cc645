#pragma once
// Puts the text of a term into a Text widget (the Text on the same object
// unless `target` is set). Setting the term fills the widget at once, even
// while the widget is hidden, so the caller can read the text back; the
// widget is filled again when enabled, before its first frame (a term set
// by scene data) and whenever the texts change. An empty term leaves the
// widget alone.

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Component.h"

#include <string>

namespace engine {

class Text;

class Localize : public Component {
public:
    std::string term;
    Ref<Text> target;

    void setTerm(std::string newTerm);
    const std::string& getTerm() const { return term; }
    // Writes the term's text into the widget now.
    void apply();

    void onEnable() override;
    void onStart() override { apply(); }
    void onDisable() override;

private:
    Text* widget() const;
    ScopedConnection changed_;
};

} // namespace engine
