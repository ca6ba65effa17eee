#pragma once

#include "library/library.h"
#include "model/draft.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A store in a temporary folder and a settings file of its own, so no test touches the user's.
struct StudioFixture {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Library> library;

    StudioFixture();
    // Adds a project with this script and makes it current.
    Draft open(const QString &source, const QString &title = QStringLiteral("Test Script"));
    // Replaces the current project's script through the store.
    void setScript(const QString &source);
};

namespace StudioTest {

// "INT. ROOM n - DAY" scenes with one action line each, separated by blank lines.
QString script(int scenes);
// A script of about `pages` pages, made once: scenes of a page and a half in a kitchen and a garden
// taken in turn, the lead (MARGARET) speaking in each, a kettle on the table in each.
const QString &pages(int pages);

} // namespace StudioTest
