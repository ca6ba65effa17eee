#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The six kinds of screenplay line. Declaration order is the order of every element menu.
enum class Element { scene, action, character, dialogue, parenthetical, transition };

// The display name; also the paragraph type of the FDX format.
QString rawValue(Element element);
// Exactly the six display names, case-sensitive.
std::optional<Element> parseElement(const QString &raw);
const QList<Element> &allElements();

// Name of the icon shown for the element in menus and pickers.
QString icon(Element element);
// The marker that forces the element at the start of a line; empty for dialogue and parenthetical.
QString prefix(Element element);
// The element the editor switches to after Return on a line of this element.
Element next(Element element);

// Paragraph indents in points at the base text size: head indent from the left, inset from the right.
struct Indents {
    double left = 0;
    double right = 0;
    friend bool operator==(const Indents &, const Indents &) = default;
};
Indents indents(Element element);

inline size_t qHash(Element element, size_t seed = 0) { return ::qHash(int(element), seed); }
