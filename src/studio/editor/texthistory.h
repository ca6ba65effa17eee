#pragma once

#include "model/common.h"
#include "model/screenplay.h"

#include <QList>
#include <QString>

#include <optional>

// One change of the text: at `position`, `removed` was replaced by `inserted`.
struct TextChange {
    qsizetype position = 0;
    QString removed;
    QString inserted;
    friend bool operator==(const TextChange &, const TextChange &) = default;
};

// The change that turns `before` into `after`. The hint (position, units removed, units added) is
// what the text system reported; it is used when it fits both texts, otherwise the change is the
// span between the common start and the common end.
TextChange textChange(const QString &before, const QString &after, qsizetype hintPosition, qsizetype hintRemoved,
                      qsizetype hintAdded);

// The changes that turn `before` into `after`, found line by line: the lines the two texts keep in
// common stay, each run of other lines is one change, narrowed to the units that differ (a
// surrogate pair kept whole). In text order and apart, positions in `before`, each the units it
// removes there and adds. Time grows with the texts' lengths, not with the number of changed lines
// times the lines.
QList<Screenplay::TextSplice> textChanges(const QString &before, const QString &after);

// The editor's undo history. It holds changes of the text only: styling never enters it, so undo
// and redo step through what the writer typed, across element changes, and a restyle can never
// cut off the redo steps.
class TextHistory {
public:
    // Records a change made by the writer or by the editor's own key handling. Changes typed one
    // after the other (a run of characters, a run of deletions) join into one step when `typing` is
    // true; anything else is a step of its own. Clears the redo steps.
    void record(const TextChange &change, bool typing);
    // Records a change that is one step with the change before it, as the two halves of a move:
    // undo and redo take them together.
    void recordWithPrevious(const TextChange &change);

    // The step to undo, removed from the undo list and kept for redo; nothing when there is none.
    std::optional<TextChange> undo();
    // The step to redo, put back on the undo list; nothing when there is none.
    std::optional<TextChange> redo();
    // Whether the change undo() just gave belongs with the one before it, which undo() gives next.
    bool undoGoesOn() const { return m_undoGoesOn; }
    // Whether the change redo() gives next belongs with the one it just gave.
    bool redoGoesOn() const { return !m_redo.isEmpty() && m_redo.last().withPrevious; }

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // Steps, a change recorded with the one before it counting with it.
    qsizetype undoCount() const;
    qsizetype redoCount() const;
    // Ends the current typing run, so that the next change starts a new step.
    void close() { m_open = false; }
    void clear();

private:
    struct Entry {
        TextChange change;
        bool withPrevious = false;
    };
    QList<Entry> m_undo;
    QList<Entry> m_redo;
    bool m_open = false;  // the last undo step is a typing run that may still grow
    bool m_undoGoesOn = false;
};
