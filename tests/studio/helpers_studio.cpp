/*
 * Builds the isolated store the studio tests run on and the sample scripts they load into it. The
 * fixture puts settings and library in one temporary folder, and both ways of changing a script go
 * through the library. The script makers are plain functions that need no fixture.
 */
#include "helpers_studio.h"

#include "model/analysis.h"
#include "planning/projectplanning.h"

#include <QHash>

#include <QTest>

StudioFixture::StudioFixture()
{
    // Checked first, since both paths below are built inside this folder.
    QVERIFY(folder.isValid());
    settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    library = std::make_unique<Library>(folder.filePath(QStringLiteral("Inkwarden")));
}

Draft StudioFixture::open(const QString &source, const QString &title)
{
    Draft draft;
    draft.title = title;
    draft.source = source;
    library->add(draft);
    // Read back from the library, so callers get the stored draft rather than the local one.
    return library->draft();
}

void StudioFixture::setScript(const QString &source)
{
    library->update([&source](Draft &draft) { replaceScript(draft, source); });
}

namespace StudioTest {

QString script(int scenes)
{
    QString text;
    for (int n = 1; n <= scenes; ++n) {
        // The gap goes before each scene but the first, so the text has no trailing blank line and
        // zero scenes give an empty string.
        if (n > 1)
            text += QStringLiteral("\n\n");
        text += QStringLiteral("INT. ROOM %1 - DAY\n\nSomething happens in room %1.").arg(n);
    }
    return text;
}

const QString &pages(int pages)
{
    // Keyed by the page count asked for, not the count reached.
    static QHash<int, QString> made;
    if (const auto found = made.constFind(pages); found != made.constEnd())
        return *found;
    QString text;
    for (int scene = 1;; ++scene) {
        text += scene % 2 ? QStringLiteral("INT. KITCHEN - DAY\n\n") : QStringLiteral("EXT. GARDEN - NIGHT\n\n");
        text += QStringLiteral("Rain hammers the windows. MARGARET, sixty, sorts letters at the table while the "
                               "kettle begins to sing behind her.\n\n");
        for (int exchange = 0; exchange < 5; ++exchange) {
            text += QStringLiteral("MARGARET\n(without looking up)\nYou said you would be home by six. It is "
                                   "nearly nine and the soup has gone cold twice.\n\n");
            text += QStringLiteral("THOMAS\nThe roads were flooded past the bridge, and I had to go round by the "
                                   "mill.\n\n");
        }
        text += QStringLiteral("She folds the last letter and puts it in her pocket.\n\n");
        // Analysis rereads the whole text, so it runs only on every tenth scene; even pages(1)
        // therefore holds ten scenes.
        if (scene % 10 == 0 && ScriptAnalysis(text).pages >= pages)
            break;
    }
    return *made.insert(pages, text);
}

} // namespace StudioTest
