// The application as main() wires it, offscreen, over a store in a temporary folder holding twelve
// small projects and the one opened.
#pragma once

#include "app/inkwardenapp.h"
#include "library/appupdates.h"
#include "library/library.h"
#include "model/draft.h"
#include "studio/studio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// The application's window over the store, wired as main() wires it and shown at the window's
// size; the studio it makes is handed back in `studio`.
inline std::unique_ptr<InkwardenApp> windowOver(Library &store, QSettings *settings, Studio *&studio)
{
    InkwardenApp::Options options;
    options.settings = settings;
    options.relocation = ApplicationsFolder::Environment{};
    options.store.drafts = [&store] { return store.drafts(); };
    options.store.reading = [&store] { return store.reading(); };
    options.store.select = [&store](const QUuid &id) { store.select(id); };
    options.store.save = [&store] { store.save(); };
    options.projectWindow = [&store, settings, &studio](Binding<StudioAppearance> appearance,
                                                        Binding<bool> showsLibrary, QWidget *parent) -> QWidget * {
        studio = new Studio(store, std::move(appearance), std::move(showsLibrary), settings, parent);
        return studio;
    };
    auto app = std::make_unique<InkwardenApp>(std::move(options));
    QObject::connect(&store, &Library::changed, app.get(), &InkwardenApp::storeChanged);
    app->window()->resize(1420, 900);
    app->show();
    return app;
}

struct FullWindow {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Library> library;
    std::unique_ptr<InkwardenApp> app;
    Studio *studio = nullptr;

    explicit FullWindow(const Draft &opened)
    {
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        library = std::make_unique<Library>(folder.filePath(QStringLiteral("Inkwarden")));
        for (int other = 0; other < 12; ++other) {
            Draft draft;
            draft.title = QStringLiteral("Other %1").arg(other);
            draft.source = QStringLiteral("INT. ROOM - DAY\n\nA line.\n");
            library->add(draft);
        }
        library->add(opened);

        app = windowOver(*library, settings.get(), studio);
        app->setShowsLibrary(false);
        settle();
    }

    // The turns of the event loop that carry a change to the screen: the window's render and paint.
    static void settle()
    {
        for (int turn = 0; turn < 4; ++turn)
            QApplication::processEvents();
    }

    // A key pressed and released on the widget.
    static void key(QWidget *widget, int key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &release);
    }
};
