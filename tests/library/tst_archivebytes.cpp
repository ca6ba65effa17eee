// The archive the store writes, byte for byte: the same library gives the same file as the store
// wrote before saves were merged and each project encoded on its own.
#include "helpers_library.h"

#include "library/library.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace LibraryTest;

namespace {

QString golden(const QString &name)
{
    return QStringLiteral(INKWARDEN_TEST_FIXTURES "/library/") + name;
}

// The edits made between the golden files, in order: each file is the archive after its edit.
struct Edit {
    const char *file;
    int project;
    std::function<void(Draft &)> change;
};

QList<Edit> edits()
{
    return {
        {"archive-0-as-read.json", -1, {}},
        {"archive-1-second-retitled.json", 1,
         [](Draft &draft) { draft.title = QStringLiteral("Retitled \"one\" \\ / \u00E9"); }},
        {"archive-2-first-noted.json", 0,
         [](Draft &draft) {
             draft.notes += QStringLiteral("\u2028 a line \x01 and \U0001F3AC");
             Snapshot snapshot;
             snapshot.id = QUuid::fromString(QStringLiteral("0000ABCD-0000-4000-8000-00000000000A"));
             snapshot.date = Date{1e-7};
             snapshot.source = QStringLiteral("tab\there");
             draft.snapshots.prepend(snapshot);
         }},
        {"archive-3-third-retitled.json", 2, [](Draft &draft) { draft.title = QStringLiteral("Third"); }},
        // Every kind of character a snapshot's text may hold: escapes, control characters, a NUL,
        // line and paragraph separators, accents, a character beyond the BMP and a lone surrogate.
        {"archive-4-fourth-snapshotted.json", 3,
         [](Draft &draft) {
             Snapshot snapshot;
             snapshot.id = QUuid::fromString(QStringLiteral("0000ABCD-0000-4000-8000-00000000000B"));
             snapshot.date = Date{812345678.25};
             snapshot.name = QStringLiteral("Every kind");
             QString text = QStringLiteral("\"quoted\" \\ back / slash\t\r\n\b\f \x01\x1f\x7f caf\u00E9 \u2028\u2029 "
                                           "\U0001F3AC end");
             text += QChar(0);
             text += QChar(0xD800);
             text += QStringLiteral(" after");
             snapshot.source = text;
             draft.snapshots.prepend(snapshot);
         }},
    };
}

} // namespace

class TestArchiveBytes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachSaveWritesTheBytesTheStoreAlwaysWrote()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Library.json"));
        QVERIFY(QFile::copy(golden(QStringLiteral("archive-0-as-read.json")), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Library library(dir.path());
        QCOMPARE(library.error(), std::nullopt);
        QSignalSpy writes(&library, &Library::archiveWritten);
        for (const Edit &edit : edits()) {
            if (edit.change)
                QVERIFY(library.update(library.drafts().at(edit.project).id, edit.change));
            library.save();
            QTRY_VERIFY_WITH_TIMEOUT(library.saved(), 10000);
            QVERIFY2(readFile(path) == readFile(golden(QString::fromLatin1(edit.file))), edit.file);
        }
    }
};

QTEST_GUILESS_MAIN(TestArchiveBytes)
#include "tst_archivebytes.moc"
