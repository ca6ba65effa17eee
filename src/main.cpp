#include "app/dialogfilechooser.h"
#include "app/dialogsavechooser.h"
#include "app/inkwardenapp.h"
#include "app/runningcopy.h"
#include "library/appupdates.h"
#include "library/library.h"
#include "library/quitsignals.h"
#include "library/voicememosession.h"
#include "studio/studio.h"
#include "widgets/applicationstyle.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Inkwarden"));
    QApplication::setApplicationName(QStringLiteral("Inkwarden"));
    QApplication::setApplicationVersion(QStringLiteral(INKWARDEN_VERSION));
    // One style everywhere, so the named colours look the same on every desktop.
    QApplication::setStyle(new ApplicationStyle);
    // Asked to end (at logout, by a service manager, Ctrl+C in a terminal or its closing): quit as
    // the menu does, saving and ending a recording, but without an alert nobody is there to answer.
    QuitSignals quitSignals([](int) { QCoreApplication::exit(0); });
    // One copy per library: two copies saving over each other would lose one's work unseen.
    RunningCopy runningCopy(Library::defaultFolder());
    switch (runningCopy.claim()) {
    case RunningCopy::Claim::first:
        break;
    case RunningCopy::Claim::handedOver:
        return 0;
    case RunningCopy::Claim::unreachable:
        QMessageBox::warning(nullptr, QStringLiteral("Inkwarden"),
                             QApplication::translate("main", "Inkwarden is already running with this library, but "
                                                             "it does not answer. Quit it, or end it in your system "
                                                             "monitor, then start Inkwarden again."));
        return 1;
    case RunningCopy::Claim::unmet:
        QMessageBox::warning(nullptr, QStringLiteral("Inkwarden"),
                             QApplication::translate("main", "Inkwarden is already running with this library. Switch "
                                                             "to its window to go on working."));
        return 1;
    }
    // Recording folders of runs that were killed.
    VoiceMemoSession::removeStaleFolders();

    // The one store. It reads the library on a thread of its own, each project joining the
    // bookshelf as it is read, so that the window shows at once however large the library is; it
    // saves one last time when the application quits, before anything here is destroyed.
    Library library(Library::InBackground{});
    InkwardenApp::Options options;
    options.store.drafts = [&library] { return library.drafts(); };
    options.store.reading = [&library] { return library.reading(); };
    options.store.select = [&library](const QUuid &id) { library.select(id); };
    options.store.save = [&library] { library.save(); };
    options.store.importDraft = [&library] { return library.importDraft(); };
    options.store.exportFormats = [&library] { return library.exportFormats(); };
    options.store.exportAs = [&library](ExportFormat format) { library.exportAs(format); };
    options.store.finalSave = [&library](std::function<void(const std::optional<QString> &)> done) {
        library.flushThen(std::move(done));
    };
    options.projectWindow = [&library](Binding<StudioAppearance> appearance, Binding<bool> showsLibrary,
                                       QWidget *parent) -> QWidget * {
        return new Studio(library, std::move(appearance), std::move(showsLibrary), nullptr, parent);
    };
    InkwardenApp app(std::move(options));
    QObject::connect(&library, &Library::changed, &app, &InkwardenApp::storeChanged);
    library.setFileChooser(std::make_shared<DialogFileChooser>(app.window()));
    library.setSaveChooser(std::make_shared<DialogSaveChooser>(app.window()));
    QObject::connect(&runningCopy, &RunningCopy::activationRequested, &app, &InkwardenApp::bringToFront);
    app.show();
    return application.exec();
}
