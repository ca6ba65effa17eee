#include "studio/editor/texthistory.h"

#include <algorithm>

TextChange textChange(const QString &before, const QString &after, qsizetype hintPosition, qsizetype hintRemoved,
                      qsizetype hintAdded)
{
    const bool hintFits = hintPosition >= 0 && hintRemoved >= 0 && hintAdded >= 0
        && hintPosition + hintRemoved <= before.size() && hintPosition + hintAdded <= after.size()
        && before.size() - hintRemoved == after.size() - hintAdded
        && QStringView(before).left(hintPosition) == QStringView(after).left(hintPosition)
        && QStringView(before).mid(hintPosition + hintRemoved) == QStringView(after).mid(hintPosition + hintAdded);
    if (hintFits)
        return {hintPosition, before.mid(hintPosition, hintRemoved), after.mid(hintPosition, hintAdded)};

    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return {prefix, before.mid(prefix, before.size() - prefix - suffix), after.mid(prefix, after.size() - prefix - suffix)};
}

void TextHistory::record(const TextChange &change, bool typing)
{
    m_redo.clear();
    const bool insertion = change.removed.isEmpty() && !change.inserted.isEmpty();
    const bool deletion = change.inserted.isEmpty() && !change.removed.isEmpty();
    // A line end typed on its own starts a new step, as the writer expects undo to stop there.
    typing = typing && !change.inserted.contains(u'\n');
    if (typing && m_open && !m_undo.isEmpty()) {
        TextChange &last = m_undo.last();
        if (insertion && !last.inserted.isEmpty() && change.position == last.position + last.inserted.size()) {
            last.inserted += change.inserted;
            return;
        }
        if (deletion && last.inserted.isEmpty()) {
            if (change.position + change.removed.size() == last.position) {  // backspace
                last.position = change.position;
                last.removed.prepend(change.removed);
                return;
            }
            if (change.position == last.position) {  // forward delete
                last.removed += change.removed;
                return;
            }
        }
    }
    m_undo.append(change);
    m_open = typing;
}

std::optional<TextChange> TextHistory::undo()
{
    m_open = false;
    if (m_undo.isEmpty())
        return std::nullopt;
    TextChange step = m_undo.takeLast();
    m_redo.append(step);
    return step;
}

std::optional<TextChange> TextHistory::redo()
{
    m_open = false;
    if (m_redo.isEmpty())
        return std::nullopt;
    TextChange step = m_redo.takeLast();
    m_undo.append(step);
    return step;
}

void TextHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_open = false;
}
