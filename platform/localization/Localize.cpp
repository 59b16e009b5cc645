/*
 * Keeps a Text widget filled from a term: enabling subscribes to the table's change event and
 * fills the widget, each later change refills it, and disabling ends the subscription.
 */
#include "platform/localization/Localize.h"

#include "platform/core/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Text.h"

namespace engine {

// An explicit target wins over the object's own Text.
Text* Localize::widget() const {
    if (Text* t = target.get()) return t;
    return gameObject().getComponent<Text>();
}

void Localize::setTerm(std::string newTerm) {
    term = std::move(newTerm);
    apply();
}

void Localize::apply() {
    if (term.empty()) return;
    if (Text* t = widget()) t->text = engine().system<Localization>().text(term);
}

void Localize::onEnable() {
    changed_ = engine().system<Localization>().changed().connect([this] { apply(); });
    apply();
}

void Localize::onDisable() { changed_.disconnect(); }

} // namespace engine
