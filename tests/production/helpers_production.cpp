// The offscreen project window shared by the production view tests.
#include "helpers_production.h"

#include "library/workspace.h"
#include "production/productionview.h"

#include "model/json.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

// Names ending in ".gz" are unpacked by the external gzip program, which must therefore be on the
// search path; other names are read directly.
std::optional<Draft> hostileProject(const QString &name)
{
    const QString path = QStringLiteral(INKWARDEN_TEST_FIXTURES "/hostile/") + name;
    QByteArray bytes;
    if (name.endsWith(QLatin1String(".gz"))) {
        QProcess gzip;
        gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
        // waitForFinished also returns false when gzip could not be started, so that case, a run
        // of over a minute and a failed unpacking all give no project.
        if (!gzip.waitForFinished(60000) || gzip.exitCode() != 0)
            return std::nullopt;
        bytes = gzip.readAllStandardOutput();
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        bytes = file.readAll();
    }
    // Decoding reports bad content by throwing; here that becomes an empty result, which the
    // calling test can check.
    try {
        return Json::decode<Draft>(bytes);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Builds the draft in a lambda called on the spot, because a delegating constructor can only pass
// on an expression.
ProductionWindow::ProductionWindow(const QString &source, const QString &title)
    : ProductionWindow([&] {
        Draft draft;
        draft.title = title;
        draft.source = source;
        return draft;
    }())
{
}

ProductionWindow::ProductionWindow(const Draft &draft)
{
    settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // The library keeps its files in the temporary folder. The project is added before the studio
    // is built on the library.
    library = std::make_unique<Library>(folder.filePath(QStringLiteral("Inkwarden")));
    library->add(draft);
    library->setSaveChooser(saves);
    studio = std::make_unique<Studio>(*library, Binding<StudioAppearance>{},
                                      Binding<bool>{[this] { return showsLibrary; },
                                                    [this](bool shows) { showsLibrary = shows; }},
                                      settings.get());
    studio->resize(1420, 900);
    studio->show();
    studio->state().switchWorkspace(Workspace::production);
    settle();
}

// The studio goes before the library it refers to, while the settings, the save chooser and the
// folder still exist.
ProductionWindow::~ProductionWindow()
{
    studio.reset();
    library.reset();
}

ProductionView &ProductionWindow::view()
{
    return *studio->productionView();
}

// The second pass gives work queued during the first a chance to run before the direct render.
void ProductionWindow::settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
    studio->render();
}

// The answer stays set, so later save panels get the same path until another is chosen.
QString ProductionWindow::exportTo(const QString &name)
{
    saves->file = folder.filePath(name);
    return *saves->file;
}

QString ProductionWindow::written(const QString &name) const
{
    // Exports are written on their own thread; an export still running after a minute reads as nothing.
    if (!QTest::qWaitFor([this] { return !library->exporting(); }, 60000))
        return QString();
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
