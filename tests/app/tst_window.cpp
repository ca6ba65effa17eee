/*
 * Drives the whole application window through its menus, bookshelf, update card and settings, with
 * fakes behind it. make() builds an app whose store functions write to or read from the fixture's
 * fields, so a test triggers an item or clicks a widget and then looks at those fields, at the
 * fake updater or at the commands posted on the shared CommandBus. init() resets the settings,
 * drafts and counters before each test, since the fixture object lives through the whole run.
 * Tests that depend on focus, shortcuts or visibility show the window first, and wait with the
 * QTRY macros where a change arrives through the event loop.
 */
#include "app/bookshelfview.h"
#include "app/inkwardenapp.h"
#include "app/updatecard.h"
#include "library/action.h"
#include "library/appupdates.h"
#include "library/helpers_fakeupdates.h"
#include "library/library.h"
#include "library/palette.h"
#include "library/workspace.h"
#include "model/element.h"
#include "revisions/rewritemode.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Action texts write a literal ampersand as "&&", because a single one marks a mnemonic. "Find &&
// Replace…" becomes "Find & Replace…", the form the tests and the user read.
QString plain(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Returns null when no top-level menu has the title. item() accepts that null, so the two can be
// chained, but titles() needs a real menu.
QMenu *menu(QMainWindow *window, const QString &title)
{
    for (QAction *action : window->menuBar()->actions()) {
        if (action->menu() && plain(action->text()) == title)
            return action->menu();
    }
    return nullptr;
}

// Takes a null menu and answers null, so a mistyped menu title shows up as a missing action in the
// caller. Only direct entries are searched: items of a submenu need the submenu itself passed in.
QAction *item(QMenu *menu, const QString &title)
{
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        if (plain(action->text()) == title)
            return action;
    }
    return nullptr;
}

// The titles of a menu's items, "-" for a divider.
QStringList titles(QMenu *menu)
{
    QStringList result;
    for (QAction *action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("-") : plain(action->text()));
    return result;
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private:
    // One folder serves every test in the run and is removed with the fixture, so files written by
    // one test are still there for the next.
    QTemporaryDir m_dir;
    // The apps hold this as a raw pointer. Each test's app is a local that is gone before init()
    // replaces the object.
    std::unique_ptr<QSettings> m_settings;
    // Borrowed, not owned: it points at the backend of the latest make() call and must not be used
    // once that app is destroyed. A second make() in the same test redirects it to the newer app's
    // backend.
    FakeUpdateBackend *m_backend = nullptr;
    // Calls the window made on the fake store, in the order they came, as "select", "save" or
    // "export" followed by any argument.
    QStringList m_storeCalls;
    // The fake store reads this list at each call, so a test may change it after make() and then
    // call storeChanged() to have the window take it up.
    QList<Draft> m_drafts;
    // How often the app asked whether to move itself; the fake answer is a default Answer.
    int m_asks = 0;

    // The window over the fake store, or over a real one when given.
    std::unique_ptr<InkwardenApp> make(const QString &appImage = QString(), Library *library = nullptr)
    {
        InkwardenApp::Options options;
        options.settings = m_settings.get();
        auto backend = std::make_unique<FakeUpdateBackend>();
        // The pointer has to be taken before the move below, which leaves the local unique_ptr
        // empty.
        m_backend = backend.get();
        options.updates = std::move(backend);
        ApplicationsFolder::Environment relocation;
        relocation.home = m_dir.filePath("home");
        relocation.appImage = appImage;
        relocation.settings = m_settings.get();
        // Counting the question here replaces a dialog that would otherwise need a user to answer
        // it.
        relocation.ask = [this] {
            ++m_asks;
            return ApplicationsFolder::Answer{};
        };
        options.relocation = relocation;
        // The lambdas capture the fixture, not copies of its fields, so they see later changes to
        // m_drafts and append to the live call list.
        options.store.drafts = [this] { return m_drafts; };
        options.store.select = [this](const QUuid &id) { m_storeCalls << "select " + id.toString(); };
        options.store.save = [this] { m_storeCalls << "save"; };
        options.store.exportFormats = [] {
            return QList<ExportFormat>{ExportFormat::pdf, ExportFormat::fdx, ExportFormat::fountain};
        };
        options.store.exportAs = [this](ExportFormat format) { m_storeCalls << "export " + rawValue(format); };
        // A real library replaces the reading, selecting and saving functions only. Export still
        // goes to the recorder, and m_storeCalls no longer sees selects or saves. The library is
        // held by pointer and must outlive the app.
        if (library) {
            options.store.drafts = [library] { return library->drafts(); };
            options.store.reading = [library] { return library->reading(); };
            options.store.select = [library](const QUuid &id) { library->select(id); };
            options.store.save = [library] { library->save(); };
        }
        return std::make_unique<InkwardenApp>(std::move(options));
    }

private Q_SLOTS:
    // Qt Test calls this before every test function, and again before each data row.
    void init()
    {
        m_settings = std::make_unique<QSettings>(m_dir.filePath("settings.ini"), QSettings::IniFormat);
        // The new QSettings opens the same file as the last test's, so without this a stored
        // appearance would leak into tests that expect the default.
        m_settings->clear();
        m_storeCalls.clear();
        m_drafts = {Draft::sample()};
        m_asks = 0;
    }

    void opensOneWindowOnTheBookshelf()
    {
        auto app = make();
        app->show();
        QMainWindow *window = app->window();
        QCOMPARE(window->objectName(), "studio");
        QCOMPARE(window->windowTitle(), "Inkwarden");
        QCOMPARE(window->minimumSize(), QSize(900, 650));
        // The offscreen screen is smaller than the default size: the window keeps to it as far
        // as the minimum lets it.
        const QRect available = window->screen()->availableGeometry();
        // The larger of minimum and screen is the limit: a screen 600 high allows 650, one 800
        // high allows 800.
        QVERIFY(window->height() <= qMax(650, available.height()));
        QVERIFY(window->width() <= qMax(900, available.width()));
        QVERIFY(app->showsLibrary());
        QVERIFY(app->bookshelf()->isVisible());
        QCOMPARE(app->bookshelf()->countLabel()->text(), "1 screenplay");
        QVERIFY(app->bookshelf()->shelves()->covers().contains(Draft::sample().id));
        QVERIFY(!app->updateCard()->isVisible());
    }

    void defaultSizeKeepsToTheScreen_data()
    {
        // Each row pairs the free screen area with the expected window size, for a title bar 30
        // high. The wanted size is 1420 by 920, the frame is taken off the available height, and
        // the result never drops below 900 by 650.
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        const QMargins frame(0, 30, 0, 0);
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1080) << QSize(1420, 920);
        // 900 less the 30 of the frame leaves 870, under the wanted 920, while the width still
        // fits.
        QTest::newRow("900-pixel-high screen") << QRect(0, 0, 1440, 900) << QSize(1420, 870);
        // The panel's 28 is already out of the available height, so only the frame comes off: 872
        // - 30 = 842.
        QTest::newRow("panel at the top") << QRect(0, 28, 1440, 872) << QSize(1420, 842);
        // Width and height are limited separately: 1280 cuts the width, but 1024 - 30 = 994 leaves
        // the full 920.
        QTest::newRow("narrow screen") << QRect(0, 0, 1280, 1024) << QSize(1280, 920);
        // The minimum wins over the screen, so this window is larger than the 800 by 570 that
        // would fit.
        QTest::newRow("smaller than the minimum") << QRect(0, 0, 800, 600) << QSize(900, 650);
    }
    void defaultSizeKeepsToTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QCOMPARE(InkwardenApp::defaultSize(available, QMargins(0, 30, 0, 0)), size);
    }

    // With every store function left unset, the app must still start and fall back to the sample
    // project on the shelf.
    void sampleProjectWithoutAStore()
    {
        InkwardenApp::Options options;
        options.settings = m_settings.get();
        options.updates = std::make_unique<FakeUpdateBackend>();
        options.relocation = ApplicationsFolder::Environment{};
        InkwardenApp app(std::move(options));
        QVERIFY(app.bookshelf()->shelves()->covers().contains(Draft::sample().id));
    }

    // Compares complete lists, so an added, removed, renamed or moved item fails here, dividers
    // included. A new menu item needs its title in this list and a row in
    // shortcutsAndLaunchStates_data().
    void menuBarHoldsEveryItem()
    {
        auto app = make();
        QMainWindow *window = app->window();
        QStringList bar;
        for (QAction *action : window->menuBar()->actions())
            bar << plain(action->text());
        QCOMPARE(bar, QStringList({"File", "Edit", "Workspace", "Screenplay", "Help"}));
        QCOMPARE(titles(menu(window, "File")),
                 QStringList({"New Screenplay", "Import Screenplay…", "-", "Save Library", "Export", "-", "Quit"}));
        QCOMPARE(titles(menu(window, "Edit")),
                 QStringList({"Undo", "Redo", "-", "Cut", "Copy", "Paste", "-", "Select All"}));
        QCOMPARE(titles(menu(window, "Workspace")),
                 QStringList({"Project Library", "-", "Script", "Scene Board", "Storyboard", "Production", "-",
                              "Voice Memos…", "Appearance"}));
        QCOMPARE(titles(menu(window, "Screenplay")),
                 QStringList({"Scene Heading", "Action", "Character", "Dialogue", "Parenthetical", "Transition",
                              "-", "Find in Script", "Find Next", "Find Previous", "Find & Replace…",
                              "Go to Scene…", "Rename Character…", "Focus Mode", "Save Snapshot",
                              "Save Named Snapshot…"}));
        QCOMPARE(titles(menu(window, "Help")), QStringList({"About Inkwarden", "Check for Updates…"}));
        // "Appearance" is a submenu, so its entries are reached through the action's own menu.
        QCOMPARE(titles(item(menu(window, "Workspace"), "Appearance")->menu()),
                 QStringList({"System", "Light", "Dark"}));
    }

    // One row for each item: its shortcut in portable text, empty for none, and whether it is
    // enabled while the bookshelf shows. Items that act on an open project are off there, and so
    // is "Project Library", which would lead to where the user already is.
    void shortcutsAndLaunchStates_data()
    {
        QTest::addColumn<QString>("menuTitle");
        QTest::addColumn<QString>("itemTitle");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("enabledOnBookshelf");
        // Builds the row name from menu and item, such as "File > Quit". The item goes through
        // fromUtf8() because several titles end in the non-ASCII "…".
        const auto row = [](const char *menu, const char *item, const char *keys, bool enabled) {
            QTest::newRow(QByteArray(menu).append(" > ").append(item).constData())
                << QString(menu) << QString::fromUtf8(item) << QString(keys) << enabled;
        };
        row("File", "New Screenplay", "Ctrl+N", true);
        row("File", "Import Screenplay…", "Ctrl+O", true);
        row("File", "Save Library", "Ctrl+S", true);
        row("File", "Export", "", false);
        row("File", "Quit", "Ctrl+Q", true);
        row("Workspace", "Project Library", "Ctrl+Shift+L", false);
        row("Workspace", "Script", "Ctrl+1", false);
        row("Workspace", "Scene Board", "Ctrl+2", false);
        row("Workspace", "Storyboard", "Ctrl+3", false);
        row("Workspace", "Production", "Ctrl+4", false);
        row("Workspace", "Voice Memos…", "Ctrl+Alt+M", false);
        row("Workspace", "Appearance", "", true);
        row("Screenplay", "Scene Heading", "Ctrl+Alt+1", false);
        row("Screenplay", "Action", "Ctrl+Alt+2", false);
        row("Screenplay", "Character", "Ctrl+Alt+3", false);
        row("Screenplay", "Dialogue", "Ctrl+Alt+4", false);
        row("Screenplay", "Parenthetical", "Ctrl+Alt+5", false);
        row("Screenplay", "Transition", "Ctrl+Alt+6", false);
        row("Screenplay", "Find in Script", "Ctrl+F", false);
        row("Screenplay", "Find Next", "Ctrl+G", false);
        row("Screenplay", "Find Previous", "Ctrl+Shift+G", false);
        row("Screenplay", "Find & Replace…", "Ctrl+Alt+F", false);
        row("Screenplay", "Go to Scene…", "Ctrl+J", false);
        row("Screenplay", "Rename Character…", "", false);
        row("Screenplay", "Focus Mode", "Ctrl+Shift+D", false);
        row("Screenplay", "Save Snapshot", "Ctrl+Shift+S", false);
        row("Screenplay", "Save Named Snapshot…", "", false);
        row("Help", "About Inkwarden", "", true);
        // Off for another reason than the project items: the fake updater has not said that it can
        // check.
        row("Help", "Check for Updates…", "", false);
    }
    void shortcutsAndLaunchStates()
    {
        QFETCH(QString, menuTitle);
        QFETCH(QString, itemTitle);
        QFETCH(QString, shortcut);
        QFETCH(bool, enabledOnBookshelf);
        auto app = make();
        QMenu *owner = menu(app->window(), menuTitle);
        QAction *action = item(owner, itemTitle);
        // Both lookups give null for an unknown title, so this stops the test before the pointer
        // is used.
        QVERIFY(action);
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
        QCOMPARE(action->isEnabled(), enabledOnBookshelf);
        if (menuTitle == "Screenplay")
            QCOMPARE(owner->menuAction()->isEnabled(), false); // the whole menu

        // With a project open, every item but "Check for Updates…" (the updater's) is enabled.
        app->setShowsLibrary(false);
        QCOMPARE(action->isEnabled(), itemTitle != QStringLiteral("Check for Updates…"));
        QVERIFY(owner->menuAction()->isEnabled());
        // Back on the bookshelf each item must return to its launch state, not just stay enabled.
        app->setShowsLibrary(true);
        QCOMPARE(action->isEnabled(), enabledOnBookshelf);
    }

    // The item mirrors the backend's ability to check in both directions, at once and without the
    // menu being opened. Triggering it counts as one check started by the user.
    void checkForUpdatesFollowsTheUpdater()
    {
        auto app = make();
        QAction *check = item(menu(app->window(), "Help"), "Check for Updates…");
        QVERIFY(!check->isEnabled());
        m_backend->setCanCheck(true);
        QVERIFY(check->isEnabled());
        check->trigger();
        QCOMPARE(m_backend->userChecks, 1);
        m_backend->setCanCheck(false);
        QVERIFY(!check->isEnabled());
    }

    void updateCardSitsOverTheWindow()
    {
        auto app = make();
        app->show();
        m_backend->scheduledCheckFinds("2.1");
        UpdateCard *card = app->updateCard();
        QVERIFY(card->isVisible());
        const QWidget *host = card->parentWidget();
        // The card is a child of the central widget, so its 18 and 40 margins are measured from
        // there and the menu bar does not enter into them.
        QCOMPARE(host, app->window()->centralWidget());
        QCOMPARE(card->geometry().right() + 1, host->width() - 18);
        // The card slides up into place, so its bottom edge is waited for, while the right edge is
        // correct from the start.
        QTRY_COMPARE(card->geometry().bottom() + 1, host->height() - 40);
    }

    // Each row gives the command name and the value that must travel with it. Items that share a
    // command differ only in that value: "Find & Replace…" and "Rename Character…" both post
    // "Inkwarden.rewrite". An empty QVariant stands for a command without a value.
    void itemsPostTheirCommands_data()
    {
        QTest::addColumn<QString>("menuTitle");
        QTest::addColumn<QString>("itemTitle");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("object");
        QTest::newRow("new") << "File" << "New Screenplay" << "Inkwarden.new" << QVariant();
        QTest::newRow("open") << "File" << "Import Screenplay…" << "Inkwarden.open" << QVariant();
        QTest::newRow("third workspace") << "Workspace" << "Storyboard" << "Inkwarden.workspace"
                                         << QVariant::fromValue(Workspace::storyboard);
        QTest::newRow("memos") << "Workspace" << "Voice Memos…" << "Inkwarden.voiceMemos" << QVariant();
        QTest::newRow("third element") << "Screenplay" << "Character" << "Inkwarden.element"
                                       << QVariant::fromValue(Element::character);
        QTest::newRow("transition") << "Screenplay" << "Transition" << "Inkwarden.element"
                                    << QVariant::fromValue(Element::transition);
        QTest::newRow("find") << "Screenplay" << "Find in Script" << "Inkwarden.find" << QVariant();
        QTest::newRow("find next") << "Screenplay" << "Find Next" << "Inkwarden.findNext" << QVariant();
        QTest::newRow("find previous") << "Screenplay" << "Find Previous" << "Inkwarden.findPrevious" << QVariant();
        QTest::newRow("replace") << "Screenplay" << "Find & Replace…" << "Inkwarden.rewrite"
                                 << QVariant::fromValue(RewriteMode::replace);
        QTest::newRow("go to scene") << "Screenplay" << "Go to Scene…" << "Inkwarden.goToScene" << QVariant();
        QTest::newRow("rename") << "Screenplay" << "Rename Character…" << "Inkwarden.rewrite"
                                << QVariant::fromValue(RewriteMode::rename);
        QTest::newRow("focus") << "Screenplay" << "Focus Mode" << "Inkwarden.focus" << QVariant();
        QTest::newRow("snapshot") << "Screenplay" << "Save Snapshot" << "Inkwarden.snapshot" << QVariant();
        QTest::newRow("named snapshot") << "Screenplay" << "Save Named Snapshot…" << "Inkwarden.namedSnapshot"
                                        << QVariant();
    }
    void itemsPostTheirCommands()
    {
        QFETCH(QString, menuTitle);
        QFETCH(QString, itemTitle);
        QFETCH(QString, name);
        QFETCH(QVariant, object);
        auto app = make();
        // Most of these items are disabled on the bookshelf, and trigger() does nothing on a
        // disabled action.
        app->setShowsLibrary(false);
        // The bus is a single shared instance, so the spy is made after the view change and counts
        // only what the trigger posts.
        QSignalSpy spy(&CommandBus::instance(), &CommandBus::posted);
        QAction *action = item(menu(app->window(), menuTitle), itemTitle);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), name);
        const QVariant posted = spy.at(0).at(1).value<QVariant>();
        // The type is checked on its own first, because receivers read the value back as a
        // particular enum. For rows without a value it also shows that nothing was attached.
        QCOMPARE(posted.metaType(), object.metaType());
        QCOMPARE(posted, object);
    }

    void shortcutsReachTheItems()
    {
        auto app = make();
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app->window()));
        // Shortcuts are matched only in the active window, so it must be exposed and activated
        // before keys are sent.
        app->window()->activateWindow();
        app->setShowsLibrary(false);
        QSignalSpy spy(&CommandBus::instance(), &CommandBus::posted);
        // The same digit with and without Alt must reach different items: Ctrl+Alt+3 is the third
        // element, Ctrl+3 the third workspace.
        QTest::keyClick(app->window(), Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(app->window(), Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(commandValue<Element>(spy.at(0).at(1).value<QVariant>()), Element::character);
        QCOMPARE(commandValue<Workspace>(spy.at(1).at(1).value<QVariant>()), Workspace::storyboard);
        // On the bookshelf the project items are off, shortcuts included.
        app->setShowsLibrary(true);
        QTest::keyClick(app->window(), Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(spy.size(), 2);
    }

    void storeItems()
    {
        auto app = make();
        QMenu *file = menu(app->window(), "File");
        item(file, "Save Library")->trigger();
        QMenu *exports = item(file, "Export")->menu();
        // The menu is never popped up here, so the signal that opening it would send is sent by
        // hand before its entries are read.
        Q_EMIT exports->aboutToShow();
        QCOMPARE(titles(exports), QStringList({"PDF", "Final Draft (FDX)", "Fountain"}));
        item(exports, "Final Draft (FDX)")->trigger();
        // The recorded export name is the format's raw value, which for this format is also its
        // menu title.
        QCOMPARE(m_storeCalls, QStringList({"save", "export Final Draft (FDX)"}));
    }

    // A click on a cover selects the project in the store and leaves the bookshelf, with a single
    // change signal for the whole step.
    void openingACoverShowsTheProject()
    {
        auto app = make();
        app->show();
        QSignalSpy spy(app.get(), &InkwardenApp::showsLibraryChanged);
        BookCover *cover = app->bookshelf()->shelves()->covers().value(Draft::sample().id);
        QVERIFY(cover);
        QCOMPARE(cover->toolTip(), "Open " + Draft::sample().title);
        cover->click();
        QCOMPARE(m_storeCalls, QStringList{"select " + Draft::sample().id.toString()});
        QVERIFY(!app->showsLibrary());
        QVERIFY(!app->bookshelf()->isVisible());
        QCOMPARE(spy.size(), 1);

        // "Project Library" shows the bookshelf again, with its filters cleared.
        app->bookshelf()->setSearch("zzz");
        item(menu(app->window(), "Workspace"), "Project Library")->trigger();
        QVERIFY(app->showsLibrary());
        QVERIFY(app->bookshelf()->search().isEmpty());
        QVERIFY(!item(menu(app->window(), "Workspace"), "Project Library")->isEnabled());
    }

    void hoveringLiftsACover()
    {
        auto app = make();
        app->show();
        BookCover *cover = app->bookshelf()->shelves()->covers().value(Draft::sample().id);
        QVERIFY(cover);
        QCOMPARE(cover->lift(), 0.0);
        // The events are sent straight to the cover, so the result does not depend on where a real
        // pointer is. hovered() changes at once, while lift() runs gradually between 0 and 1 and
        // has to be waited for.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(cover, &enter);
        QVERIFY(cover->hovered());
        QTRY_COMPARE(cover->lift(), 1.0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(cover, &leave);
        QVERIFY(!cover->hovered());
        QTRY_COMPARE(cover->lift(), 0.0);
    }

    void importButtonImportsThroughTheStore()
    {
        auto app = make();
        // The fake import captures this by reference, so flipping it later turns the same button
        // from a failed import into a successful one.
        bool imported = false;
        InkwardenApp::Options options;
        // Without an import of the store's own, the button posts the import command.
        QSignalSpy spy(&CommandBus::instance(), &CommandBus::posted);
        app->bookshelf()->importButton()->click();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), "Inkwarden.open");

        options.settings = m_settings.get();
        options.updates = std::make_unique<FakeUpdateBackend>();
        options.relocation = ApplicationsFolder::Environment{};
        options.store.importDraft = [&imported] { return imported; };
        InkwardenApp withStore(std::move(options));
        withStore.bookshelf()->importButton()->click();
        // A false result must leave the view alone; only a true one opens the project.
        QVERIFY(withStore.showsLibrary()); // cancelled or failed: the bookshelf stays
        imported = true;
        withStore.bookshelf()->importButton()->click();
        QVERIFY(!withStore.showsLibrary());
        // Still the one command from the first app: a store with its own import is called instead
        // of the bus, not in addition to it.
        QCOMPARE(spy.size(), 1);
    }

    void appearanceIsStoredAndApplied()
    {
        auto app = make();
        // init() cleared the settings, so this is the value used when nothing is stored.
        QCOMPARE(app->appearance(), StudioAppearance::dark); // the default
        QCOMPARE(Palette::schemeOf(QApplication::palette()), ColorScheme::dark);
        QMenu *picker = item(menu(app->window(), "Workspace"), "Appearance")->menu();
        QVERIFY(item(picker, "Dark")->isChecked());

        item(picker, "Light")->trigger();
        QCOMPARE(app->appearance(), StudioAppearance::light);
        // The stored text is the menu title with its capital letter, and reading it back depends
        // on that exact spelling.
        QCOMPARE(m_settings->value("studio.appearance").toString(), "Light");
        QTRY_COMPARE(Palette::schemeOf(app->window()->palette()), ColorScheme::light);
        QCOMPARE(Palette::of(Palette::Color::card, app->bookshelf()->palette()), QColor(0xFFFFFF));
        QVERIFY(item(picker, "Light")->isChecked());
        QVERIFY(!item(picker, "Dark")->isChecked());

        // A change made elsewhere (the project window's own picker) shows in this one.
        app->setAppearance(StudioAppearance::system);
        QVERIFY(item(picker, "System")->isChecked());
        QCOMPARE(m_settings->value("studio.appearance").toString(), "System");

        // Remembered across launches.
        auto next = make();
        QCOMPARE(next->appearance(), StudioAppearance::system);
    }

    void unknownStoredAppearanceReadsAsDark()
    {
        // The stored names are case-sensitive: "light" is not "Light", so it counts as unknown and
        // gives dark instead of the light scheme.
        m_settings->setValue("studio.appearance", "light");
        auto app = make();
        QCOMPARE(app->appearance(), StudioAppearance::dark);
    }

    void moveOfferRunsOnceAfterTheWindowAppears()
    {
        // The image is a real file, in a folder outside the fake home, so the app has something it
        // could offer to move.
        QDir().mkpath(m_dir.filePath("Downloads"));
        QFile image(m_dir.filePath("Downloads/Inkwarden.AppImage"));
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.write("build");
        image.close();
        auto app = make(image.fileName());
        // Building the app must not ask; the offer waits for the window to be shown.
        QCOMPARE(m_asks, 0);
        app->show();
        QCOMPARE(m_asks, 0); // not from inside the show itself
        // The question is put from the event loop after show() has returned, so events must run
        // before the count goes up.
        QTRY_COMPARE(m_asks, 1);
        app->window()->hide();
        app->show();
        // Lets the event loop run long enough for a second question to arrive, without which the
        // unchanged count would prove nothing.
        QTest::qWait(20);
        QCOMPARE(m_asks, 1);
    }

    void aboutBoxShowsTheCredits()
    {
        auto app = make();
        app->show();
        item(menu(app->window(), "Help"), "About Inkwarden")->trigger();
        // aboutBox() gives the box only while it is open. The trigger returns with the box still
        // showing, so the test can go on to read and close it.
        QMessageBox *box = app->aboutBox();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(box->text().contains("Inkwarden"));
        QVERIFY(box->text().contains("Created by "));
        QVERIFY(InkwardenApp::credits().contains("<a href=\"https://"));
        box->accept();
        // The pointer goes back to null through the event loop, not necessarily within accept().
        QTRY_VERIFY(!app->aboutBox());
    }

    void editItemsActOnTheFocusedField()
    {
        auto app = make();
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app->window()));
        app->window()->activateWindow();
        QLineEdit *field = app->window()->findChild<QLineEdit *>("bookshelfSearch");
        QVERIFY(field);
        field->setFocus();
        // The Edit items act on whichever widget has focus, so nothing is triggered until the
        // field really has it.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QMenu *edit = menu(app->window(), "Edit");
        QVERIFY(item(edit, "Select All")->isEnabled());
        // setText() clears the field's undo history, so the Undo further down has only the cut to
        // take back.
        field->setText("salt flats");
        field->deselect();
        item(edit, "Select All")->trigger();
        QCOMPARE(field->selectedText(), "salt flats");
        item(edit, "Cut")->trigger();
        QCOMPARE(field->text(), "");
        item(edit, "Undo")->trigger();
        QCOMPARE(field->text(), "salt flats");
        field->clearFocus();
        // With focus on the window itself there is no text field to paste into, and the Edit items
        // turn off.
        app->window()->setFocus();
        QTRY_VERIFY(!item(edit, "Paste")->isEnabled());
    }

    void bookshelfFiltersAndEmptyState()
    {
        Draft movie;
        movie.title = "Night Shift";
        movie.projectFormat = ProjectFormat::movie;
        Draft series;
        series.title = "Harbour";
        series.projectFormat = ProjectFormat::series;
        m_drafts = {movie, series};
        auto app = make();
        app->show();
        BookshelfView *shelf = app->bookshelf();
        QCOMPARE(shelf->countLabel()->text(), "2 screenplays");
        // The filter buttons share one object name and are told apart by their label. An unknown
        // label gives null, which the callers use without a check.
        const auto segment = [shelf](const QString &title) {
            for (QPushButton *button : shelf->findChildren<QPushButton *>("segment")) {
                if (button->text() == title)
                    return button;
            }
            return static_cast<QPushButton *>(nullptr);
        };
        segment("Movies")->click();
        // The shelf holds covers only for projects that pass the filter, so its keys are the
        // filtered result.
        QCOMPARE(shelf->shelves()->covers().keys(), QList<QUuid>{movie.id});
        segment("Series")->click();
        QCOMPARE(shelf->format(), ProjectFormat::series);
        QCOMPARE(shelf->shelves()->covers().keys(), QList<QUuid>{series.id});
        // "night" matches "Night Shift", but the Series filter is still on and that project is a
        // movie. Both filters must pass, so nothing is left.
        shelf->setSearch("night");
        QVERIFY(shelf->showsEmptyState());
        // The count is of the whole library, not of what the filters let through.
        QCOMPARE(shelf->countLabel()->text(), "2 screenplays");
        shelf->clearFiltersButton()->click();
        QVERIFY(!shelf->showsEmptyState());
        QVERIFY(shelf->search().isEmpty());
        // No format chosen means all formats, which the "All Scripts" button stands for.
        QCOMPARE(shelf->format(), std::nullopt);
        QVERIFY(segment("All Scripts")->isChecked());
        QCOMPARE(shelf->shelves()->covers().size(), 2);

        m_drafts.clear();
        // The window does not watch the list; this call makes it read the drafts again. An empty
        // library shows the same empty state as filters that match nothing.
        app->storeChanged();
        QCOMPARE(shelf->countLabel()->text(), "0 screenplays");
        QVERIFY(shelf->showsEmptyState());
    }

    // The window shows while the library is read: each project stands on the shelf as soon as it
    // is read, the count says that more is coming, and a click opens a project before the rest is in.
    void theBookshelfFillsWhileTheLibraryIsRead()
    {
        QTemporaryDir folder;
        QList<Draft> drafts;
        for (const QString &title : {u"Early"_s, u"Second"_s, u"Long"_s}) {
            Draft draft;
            draft.title = title;
            drafts.append(draft);
        }
        // The last project is long, so that the first are on the shelf well before the reading ends.
        drafts.last().source = u"INT. ROOM - DAY\n\nWren waits by the window while the light goes.\n\n"_s.repeated(400000);
        QFile file(folder.filePath(u"Library.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The archive names the last project as selected, while the test opens the first, so the
        // final selection tells which of the two choices won.
        Library::Archive archive{drafts, drafts.last().id};
        file.write(Json::encode(archive));
        file.close();

        // The file has to be written and closed by now, as the library reads this folder in the
        // background. It is declared before the app and so is destroyed after it, which the store
        // lambdas holding its address need.
        Library library(Library::InBackground{}, folder.path());
        auto app = make(QString(), &library);
        // With the app as context the connection ends when the app is destroyed. It is made before
        // any events are processed, so the shelf can fill as projects come in.
        connect(&library, &Library::changed, app.get(), &InkwardenApp::storeChanged);
        app->window()->resize(1420, 920);
        app->show();
        BookshelfView *shelf = app->bookshelf();
        // Also stops when the reading ends, so a shelf that fills too late fails at the next check
        // instead of looping for good.
        while (shelf->shelves()->covers().isEmpty() && library.reading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        // Reading should still be going on: the last project's source is 65 characters repeated
        // 400000 times, 26 million in all.
        QVERIFY(library.reading());
        // Only the ending is compared, since how many projects are in by now depends on timing.
        QVERIFY(shelf->countLabel()->text().endsWith(u" · Reading the library…"_s));
        BookCover *early = shelf->shelves()->covers().value(drafts.first().id);
        QVERIFY(early);
        QTest::mouseClick(early, Qt::LeftButton);
        QVERIFY(!app->showsLibrary());
        QCOMPARE(library.selected(), drafts.first().id);
        QVERIFY(library.reading());

        // The long project may need more than the macro's usual five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!library.reading(), 20000);
        // The user's choice stands over the one the archive kept.
        QCOMPARE(library.selected(), drafts.first().id);
        app->setShowsLibrary(true);
        // Once everything is read the suffix is gone and only the plain count remains.
        QCOMPARE(shelf->countLabel()->text(), u"3 screenplays"_s);
        QCOMPARE(shelf->shelves()->covers().size(), 3);
    }

    // Covers are built for the shelves in view and not for the whole library, which keeps a large
    // one quick to show.
    void bookshelfBuildsOnlyTheShelvesInView()
    {
        m_drafts.clear();
        for (int i = 0; i < 400; ++i) {
            Draft draft;
            draft.title = QStringLiteral("Draft %1").arg(i);
            m_drafts.append(draft);
        }
        auto app = make();
        // The default size keeps to the (small) offscreen screen; the shelves are counted at full size.
        app->window()->resize(1420, 920);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app->window()));
        ShelvesCanvas *canvas = app->bookshelf()->shelves();
        // Five covers fit on a shelf at this width, so 400 drafts need 400 / 5 = 80 shelves.
        QCOMPARE(canvas->perShelf(), 5);
        QCOMPARE(canvas->shelfCount(), 80);
        QVERIFY(!canvas->covers().isEmpty());
        // Fewer than 40 covers means fewer than eight full shelves of the 80 were built. The first
        // draft must be among them and the last, far below the view, must not.
        QVERIFY(canvas->covers().size() < 40);
        QVERIFY(canvas->covers().contains(m_drafts.first().id));
        QVERIFY(!canvas->covers().contains(m_drafts.last().id));
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
