/*
 * Moves whole files between tests and disk, with readArchive decoding whatever readFile returns,
 * and builds drafts of a chosen length to save.
 */
#include "helpers_library.h"

#include <QFile>
#include <QtTest>

namespace LibraryTest {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads like an empty one, so callers cannot tell the two apart.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed check marks the running test as failed but returns from this function only; the
    // caller goes on.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

Library::Archive readArchive(const QString &path)
{
    return Json::decode<Library::Archive>(readFile(path));
}

QByteArray encoded(const QList<Draft> &drafts)
{
    return Json::encode(drafts);
}

// Two pages give ROOM 1 and ROOM 2 with twelve speeches each; zero pages leave the source empty.
Draft bigDraft(const QString &title, int pages)
{
    Draft draft;
    draft.title = title;
    draft.author = QStringLiteral("A. Writer");
    QString source;
    // One scene is about a page: a heading, action and a few exchanges.
    for (int scene = 1; scene <= pages; ++scene) {
        source += QStringLiteral("INT. ROOM %1 - DAY\n\n").arg(scene);
        source += QStringLiteral("Wren crosses to the window and looks out at the salt flats, where the light is going.\n\n");
        for (int exchange = 0; exchange < 6; ++exchange) {
            source += QStringLiteral("WREN\nWe should have left an hour ago, before the road washed out.\n\n");
            source += QStringLiteral("MARLOW\n(quietly)\nThen we leave now. Bring the map and the keys.\n\n");
        }
    }
    draft.source = source;
    return draft;
}

} // namespace LibraryTest
