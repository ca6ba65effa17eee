#include "helpers_studio.h"

#include "planning/projectplanning.h"

#include <QTest>

StudioFixture::StudioFixture()
{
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
        if (n > 1)
            text += QStringLiteral("\n\n");
        text += QStringLiteral("INT. ROOM %1 - DAY\n\nSomething happens in room %1.").arg(n);
    }
    return text;
}

} // namespace StudioTest
