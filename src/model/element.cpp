/*
 * Maps each of the six line kinds to its fixed properties through switches without a default
 * label, so a compiler that warns about unhandled enumerators points at each table to extend when
 * a kind is added. Except in indents, the return after a switch serves only values outside the
 * enumerators. The way back from text is parseElement, which searches the list of allElements, so
 * a kind left out of that list could not be parsed.
 */
#include "model/element.h"

#include "model/common.h"

QString rawValue(Element element)
{
    switch (element) {
    case Element::scene: return QStringLiteral("Scene Heading");
    case Element::action: return QStringLiteral("Action");
    case Element::character: return QStringLiteral("Character");
    case Element::dialogue: return QStringLiteral("Dialogue");
    case Element::parenthetical: return QStringLiteral("Parenthetical");
    case Element::transition: return QStringLiteral("Transition");
    }
    return {};
}

std::optional<Element> parseElement(const QString &raw)
{
    return parseAmong(allElements(), raw);
}

const QList<Element> &allElements()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const QList<Element> all{Element::scene,    Element::action,        Element::character,
                                    Element::dialogue, Element::parenthetical, Element::transition};
    return all;
}

QString icon(Element element)
{
    switch (element) {
    case Element::scene: return QStringLiteral("film");
    case Element::action: return QStringLiteral("text.alignleft");
    case Element::character: return QStringLiteral("person");
    case Element::dialogue: return QStringLiteral("text.bubble");
    case Element::parenthetical: return QStringLiteral("parentheses");
    case Element::transition: return QStringLiteral("arrow.right");
    }
    return {};
}

QString prefix(Element element)
{
    switch (element) {
    case Element::scene: return QStringLiteral(".");
    case Element::action: return QStringLiteral("!");
    case Element::character: return QStringLiteral("@");
    case Element::dialogue:
    case Element::parenthetical: return QString();
    case Element::transition: return QStringLiteral(">");
    }
    return {};
}

// Action follows itself, so repeated Returns settle there: a transition leads to scene, then
// action, then action again. A parenthetical leads back into the speech it interrupts.
Element next(Element element)
{
    switch (element) {
    case Element::scene: return Element::action;
    case Element::action: return Element::action;
    case Element::character: return Element::dialogue;
    case Element::dialogue: return Element::action;
    case Element::parenthetical: return Element::dialogue;
    case Element::transition: return Element::scene;
    }
    return Element::action;
}

Indents indents(Element element)
{
    switch (element) {
    case Element::character: return {158, 44};
    case Element::dialogue: return {72, 100};
    case Element::parenthetical: return {108, 118};
    case Element::scene:
    case Element::action:
    case Element::transition: break;
    }
    return {0, 0};
}
