// A library whose records share ids: loaded, every edit and delete touches exactly one record.
#include "helpers_library.h"

#include "library/library.h"
#include "library/storyboard.h"
#include "model/bibles.h"
#include "planning/shootschedule.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace LibraryTest;

namespace {

// Four shots, three memos, two shoot days and both projects share one id each.
QString duplicateIDsArchive()
{
    return QStringLiteral(INKWARDEN_TEST_FIXTURES "/hostile/library-duplicate-ids.json");
}

template <typename T>
QSet<QUuid> distinctIDs(const QList<T> &records)
{
    QSet<QUuid> ids;
    for (const T &record : records)
        ids.insert(record.id);
    return ids;
}

QStringList shotTitles(const Draft &draft)
{
    QStringList titles;
    for (const Shot &shot : draft.planning->shots)
        titles.append(shot.title);
    return titles;
}

QStringList memoTitles(const Draft &draft)
{
    QStringList titles;
    for (const VoiceMemo &memo : draft.voiceMemos.value_or(QList<VoiceMemo>()))
        titles.append(memo.title);
    return titles;
}

} // namespace

class TestDuplicateIDs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        writeFile(m_home->filePath(QStringLiteral("Library.json")), readFile(duplicateIDsArchive()));
        m_library = std::make_unique<Library>(m_home->path());
    }
    void cleanup() { m_library.reset(); }

    void loadsEveryRecordUnderAnIDOfItsOwn()
    {
        QVERIFY(!m_library->error());
        const QList<Draft> &drafts = m_library->drafts();
        QCOMPARE(drafts.size(), 2);
        QCOMPARE(distinctIDs(drafts).size(), 2);
        const Draft &first = drafts.first();
        QCOMPARE(first.title, QStringLiteral("The Quiet Distance"));
        QCOMPARE(m_library->selected(), first.id);
        QCOMPARE(distinctIDs(first.planning->shots).size(), 4);
        QCOMPARE(distinctIDs(*first.voiceMemos).size(), 3);
        QCOMPARE(distinctIDs(*first.planning->shootDays).size(), 2);
        QCOMPARE(shotTitles(first), (QStringList{QStringLiteral("The road at first light"),
                                                  QStringLiteral("A place with no name"),
                                                  QStringLiteral("The missing wagon"), QStringLiteral("Keys in the dark")}));
        // The memo filed against the shared day stays with the first day of that id.
        const ShootDay &dayOne = first.planning->shootDays->first();
        QCOMPARE(dayOne.name, QStringLiteral("Day 1"));
        QCOMPARE(first.voiceMemos->first().shootDayID, std::optional<QUuid>(dayOne.id));
    }

    void theSecondProjectOpens()
    {
        const QUuid second = m_library->drafts().at(1).id;
        m_library->select(second);
        QCOMPARE(m_library->selected(), second);
        QCOMPARE(m_library->draft().title, QStringLiteral("Second Project"));
    }

    void anEditOfOneShotChangesThatShotAlone()
    {
        Shot edited = m_library->draft().planning->shots.at(1);
        edited.title = QStringLiteral("Edited");
        m_library->update([&](Draft &draft) { Storyboard::save(draft, edited); });
        QCOMPARE(shotTitles(m_library->draft()),
                 (QStringList{QStringLiteral("The road at first light"), QStringLiteral("Edited"),
                              QStringLiteral("The missing wagon"), QStringLiteral("Keys in the dark")}));
    }

    void aDeleteRemovesOneRecord()
    {
        const Draft before = m_library->draft();
        m_library->update([&](Draft &draft) { Storyboard::remove(draft, before.planning->shots.at(1).id); });
        QCOMPARE(shotTitles(m_library->draft()),
                 (QStringList{QStringLiteral("The road at first light"), QStringLiteral("The missing wagon"),
                              QStringLiteral("Keys in the dark")}));

        m_library->update([&](Draft &draft) { removeVoiceMemo(draft, before.voiceMemos->at(1).id); });
        QCOMPARE(memoTitles(m_library->draft()), (QStringList{QStringLiteral("Memo 2"), QStringLiteral("Memo 0")}));

        m_library->update([&](Draft &draft) { ShootSchedule::removeDay(draft, before.planning->shootDays->at(1).id); });
        QCOMPARE(m_library->draft().planning->shootDays->size(), 1);
        QCOMPARE(m_library->draft().planning->shootDays->first().name, QStringLiteral("Day 1"));
    }

    // Saved and read again, the ids given on loading are the ids kept.
    void theMendedIDsAreSaved()
    {
        const QList<Draft> loaded = m_library->drafts();
        m_library->save();
        m_library.reset();
        Library again(m_home->path());
        QCOMPARE(encoded(again.drafts()), encoded(loaded));
    }

    // A project file with repeated ids is mended as it is imported.
    void anImportedProjectIsMendedToo()
    {
        const Library::Archive archive = readArchive(duplicateIDsArchive());
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("Repeats.inkwarden"));
        writeFile(path, Json::encode(archive.drafts.first()));
        auto chooser = std::make_shared<FakeChooser>();
        chooser->answer = path;
        m_library->setFileChooser(chooser);
        QVERIFY(m_library->importDraft());
        const Draft imported = m_library->draft();
        QCOMPARE(distinctIDs(imported.planning->shots).size(), 4);
        QCOMPARE(distinctIDs(*imported.voiceMemos).size(), 3);
        QCOMPARE(distinctIDs(*imported.planning->shootDays).size(), 2);
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<Library> m_library;
};

QTEST_GUILESS_MAIN(TestDuplicateIDs)
#include "tst_duplicateids.moc"
