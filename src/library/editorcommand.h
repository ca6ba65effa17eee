#pragma once

#include "model/common.h"
#include "model/element.h"

#include <QUuid>

// What the window asks the script editor to do.
struct EditorCommand {
    enum class Kind {
        jump,     // caret at the range's start, scrolled into view, focus, selection reported
        find,     // scroll to the range and flash it; focus and selection stay as they are
        element,  // focus, then rewrite the caret line as the element
        focus,    // make the editor the keyboard focus
    };

    Kind kind = Kind::focus;
    TextRange range;
    Element element = Element::action;

    static EditorCommand jump(TextRange range) { return {Kind::jump, range, Element::action}; }
    static EditorCommand find(TextRange range) { return {Kind::find, range, Element::action}; }
    static EditorCommand applying(Element element) { return {Kind::element, {}, element}; }
    static EditorCommand focusing() { return {Kind::focus, {}, Element::action}; }

    friend bool operator==(const EditorCommand &, const EditorCommand &) = default;
};

// A one-shot instruction: the editor carries out each id once, so every request gets a fresh id
// even when its command equals an earlier one.
struct EditorRequest {
    QUuid id;
    EditorCommand command;

    explicit EditorRequest(EditorCommand command)
        : id(QUuid::createUuid())
        , command(command)
    {
    }

    friend bool operator==(const EditorRequest &, const EditorRequest &) = default;
};
