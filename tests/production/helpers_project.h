#pragma once

#include "model/draft.h"
#include "planning/projectplanning.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>

namespace ProductionFixtures {

// A project with the script and a fresh plan (one id per scene).
inline Draft planned(const QString &source)
{
    Draft draft;
    draft.title = QStringLiteral("Fixture");
    draft.source = source;
    preparePlanning(draft);
    return draft;
}

// The range of the n-th occurrence (from 0) of a text; fails loudly through a negative location.
inline TextRange rangeOf(const QString &text, const QString &needle, int occurrence = 0)
{
    qsizetype at = -1;
    for (int i = 0; i <= occurrence; ++i) {
        at = text.indexOf(needle, at + 1);
        if (at < 0)
            return TextRange{-1, 0};
    }
    return TextRange{at, needle.size()};
}

// A script of numbered scenes "INT. ROOM n - DAY" with the given action bodies.
inline QString rooms(const QStringList &bodies)
{
    QStringList parts;
    for (qsizetype i = 0; i < bodies.size(); ++i)
        parts << QStringLiteral("INT. ROOM %1 - DAY\n\n%2\n").arg(i + 1).arg(bodies.at(i));
    return parts.join(u'\n');
}

} // namespace ProductionFixtures

Q_DECLARE_METATYPE(TextRange)

namespace QTest {
template <>
inline char *toString(const TextRange &range)
{
    return qstrdup(QByteArray::number(range.location).append(", ").append(QByteArray::number(range.length)).constData());
}
} // namespace QTest
