/*
 * Builds the main window and ties its two pages, the bookshelf and the project window, to the
 * store's callbacks, the settings, the menus and the updater. One flag, m_showsLibrary, decides
 * which page is up, whether store changes reach the bookshelf and which menu items are enabled;
 * setShowsLibrary is where it changes. Most menu commands post an Action for others to handle,
 * while saving and exporting call the store directly. The constructor creates the pages and the
 * updater before the menus, and brings colours, covers and menu states up to date last.
 */
#include "app/inkwardenapp.h"

#include "app/bookshelfview.h"
#include "app/linuxupdates.h"
#include "app/quitguard.h"
#include "app/systemappearance.h"
#include "app/updatecard.h"
#include "library/action.h"
#include "library/appupdates.h"
#include "library/palette.h"
#include "library/workspace.h"
#include "model/element.h"
#include "revisions/rewritemode.h"
#include "studio/studio.h"
#include "widgets/studiowidgets.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace {

// The author line and the maker's address in the About box.
const QString creditAuthor = QStringLiteral("the Inkwarden authors");
const QString creditHost = QStringLiteral("inkwarden.example");

// Menu titles are shown as written: an ampersand is a character, not a mnemonic.
QString menuText(const QString &title)
{
    // Qt takes a single ampersand as a mnemonic mark and a doubled one as the character, so "Find
    // & Replace" is passed on as "Find && Replace".
    QString escaped = title;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QKeySequence digitShortcut(Qt::KeyboardModifiers modifiers, int position)
{
    // Position 0 gives the 1 key and position 8 the 9 key. Position 9 would run past the digits to
    // the colon, so this suits lists of at most nine entries.
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(Qt::Key_1 + position)));
}

} // namespace

// ---------------------------------------------------------------------------------------------- //

InkwardenApp::InkwardenApp()
    : InkwardenApp(Options())
{
}

InkwardenApp::InkwardenApp(Options options)
    : m_store(std::move(options.store))
    , m_window(std::make_unique<QMainWindow>())
{
    // Settings passed in are borrowed and have to outlive the application object. Everything below
    // goes through m_settings, whichever store it points to.
    if (options.settings) {
        m_settings = options.settings;
    } else {
        m_ownedSettings = std::make_unique<QSettings>(QStringLiteral("Inkwarden"), QStringLiteral("Inkwarden"));
        m_settings = m_ownedSettings.get();
    }

    // Taken before the application palette is first replaced.
    m_system = new SystemAppearance(this);
    // A change of the desktop's colours matters only while the user follows the system; an
    // explicit light or dark choice stays as it is.
    connect(m_system, &SystemAppearance::changed, this, [this] {
        if (m_appearance == StudioAppearance::system)
            applyAppearance();
    });
    // Set directly, not through setAppearance, which would write the value back and emit a signal.
    // The palette itself follows at the end of the constructor.
    m_appearance = storedAppearance(*m_settings);

    m_window->setObjectName(QStringLiteral("studio"));
    m_window->setWindowTitle(QStringLiteral("Inkwarden"));
    m_window->setMinimumSize(900, 650);
    placeWindow();
    // Installed before show() is called, so that the window's first Show event is seen and leads
    // to offerMove.
    m_window->installEventFilter(this);
    m_quitGuard = new QuitGuard({m_store.finalSave, [] { QCoreApplication::quit(); }}, m_window.get());

    auto *content = new QWidget(m_window.get());
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(content);
    layout->addWidget(m_pages);
    // The bookshelf is the first page added and so has index 0, the project window index 1;
    // setShowsLibrary switches by these numbers.
    m_bookshelf = new BookshelfView(
        [this](const QUuid &id) {
            // The project window leaves focus mode and drops a pending editor request as it opens
            // the project; without one the store alone selects it.
            if (auto *studio = qobject_cast<Studio *>(m_project))
                studio->state().openProject(id);
            else if (m_store.select)
                m_store.select(id);
            setShowsLibrary(false);
        },
        [] { post(Action::new_); },
        [this] {
            // Without an import callback the request goes out as the open action and the page is
            // left alone. With one, only a true result leaves the library, so a cancelled or
            // failed import that returns false keeps the covers in view.
            if (!m_store.importDraft) {
                post(Action::open);
                return;
            }
            if (m_store.importDraft())
                setShowsLibrary(false);
        },
        m_pages);
    m_pages->addWidget(m_bookshelf);
    // The project window gets getters and setters for the appearance and the page, so both values
    // have their single home here and changes from either side run through the same setters.
    if (options.projectWindow) {
        m_project = options.projectWindow({[this] { return m_appearance; },
                                           [this](StudioAppearance value) { setAppearance(value); }},
                                          {[this] { return m_showsLibrary; }, [this](bool shows) { setShowsLibrary(shows); }},
                                          m_pages);
    }
    // An empty widget stands in when there is no factory or it returns null, so that page 1 exists
    // in any case.
    if (!m_project)
        m_project = new QWidget(m_pages);
    m_project->setObjectName(QStringLiteral("project"));
    m_pages->addWidget(m_project);
    m_window->setCentralWidget(content);

    // A backend handed in is used as it is. Otherwise the Linux one is made from the configured
    // feed and the running version, with hooks that open links in the desktop's browser and show
    // messages through notice().
    std::unique_ptr<UpdateBackend> backend = std::move(options.updates);
    if (!backend) {
        LinuxUpdateBackend::Hooks hooks;
        hooks.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
        hooks.notice = [this](const QString &title, const QString &text) { notice(title, text); };
        backend = std::make_unique<LinuxUpdateBackend>(
            LinuxUpdateBackend::configuredFeed(*m_settings),
            QVersionNumber::fromString(QCoreApplication::applicationVersion()), hooks);
    }
    // Has to exist before updateMenuStates runs, which asks it whether a check is possible. The
    // card is a child of the content widget but not in its layout, so it takes no room from the
    // pages.
    m_updates = std::make_unique<AppUpdates>(std::move(backend));
    m_updateCard = new UpdateCard(m_updates.get(), content);
    connect(m_updates.get(), &AppUpdates::canCheckChanged, this, &InkwardenApp::updateMenuStates);

    m_folder = std::make_unique<ApplicationsFolder>(options.relocation ? std::move(*options.relocation)
                                                                       : relocationEnvironment());

    // The menus come first because updateMenuStates does nothing until they exist, and
    // storeChanged gives the bookshelf its first covers.
    buildMenus();
    applyAppearance();
    storeChanged();
    updateMenuStates();
}

InkwardenApp::~InkwardenApp()
{
    // Tearing the window down moves the focus; nothing here may react to that any more.
    disconnect(qApp, nullptr, this, nullptr);
    // With this null, updateMenuStates returns at once if a late signal still reaches it, instead
    // of touching actions that are being destroyed.
    m_screenplayMenu = nullptr;
    m_window->removeEventFilter(this);
    // Deleted here and not with the other members, so that the pages, the update card and the
    // dialogs go while the store, settings and updater they refer to are still alive.
    m_window.reset();
}

void InkwardenApp::show()
{
    m_window->show();
}

void InkwardenApp::bringToFront()
{
    // Only the minimized bit is cleared, so a maximized window that was minimized comes back
    // maximized.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Without a drafts callback the shelf shows the one sample draft, and without a reading callback
// the library counts as fully read.
void InkwardenApp::storeChanged()
{
    // The hidden bookshelf is filled when it is shown again, not on every keystroke in a script.
    if (m_showsLibrary)
        m_bookshelf->setDrafts(m_store.drafts ? m_store.drafts() : QList<Draft>{Draft::sample()},
                               m_store.reading && m_store.reading());
}

void InkwardenApp::setShowsLibrary(bool shows)
{
    // Asking for the page already shown changes nothing: the search and format filter survive and
    // no signal goes out.
    if (m_showsLibrary == shows)
        return;
    m_showsLibrary = shows;
    // The flag is already set at this point, which storeChanged needs: it skips the bookshelf
    // while the library is hidden. This is also where changes made in the meantime catch up.
    if (shows) {
        m_bookshelf->resetFilters();
        storeChanged();
    }
    m_pages->setCurrentIndex(shows ? 0 : 1);
    updateMenuStates();
    // Emitted last, so that listeners find the page and the menus already switched.
    Q_EMIT showsLibraryChanged(shows);
}

void InkwardenApp::setAppearance(StudioAppearance appearance)
{
    // Stops a setter from echoing back when the picker or the project window reports the value it
    // was just given.
    if (m_appearance == appearance)
        return;
    // Changed before the rest, because colorScheme() and the picker's getter both read this
    // member.
    m_appearance = appearance;
    storeAppearance(*m_settings, appearance);
    applyAppearance();
    // The picker is made in buildMenus, but the project window receives this setter earlier and
    // may call it before then.
    if (m_picker)
        m_picker->sync();
    Q_EMIT appearanceChanged(appearance);
}

ColorScheme InkwardenApp::colorScheme() const
{
    return effectiveColorScheme(m_appearance, m_system->scheme());
}

void InkwardenApp::applyAppearance()
{
    // The whole application takes the palette, so menus, dialogs and every view recolour at once.
    QApplication::setPalette(Palette::widgetPalette(colorScheme()));
}

QSize InkwardenApp::defaultSize(const QRect &available, const QMargins &frame)
{
    // Starts from 1420 by 920, cuts it to the room inside the frame, then raises it to the
    // window's minimum. With 1366 by 768 available and 38 points of frame on top the result is
    // 1366 by 730; with 1024 by 600 it is 1024 by 650, as the minimum wins over the screen.
    const QSize room = available.size().shrunkBy(frame);
    return QSize(1420, 920).boundedTo(room).expandedTo(QSize(900, 650));
}

void InkwardenApp::placeWindow()
{
    QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    // With no screen to measure, the window takes the full default size and its position is left
    // to the platform.
    if (!screen) {
        m_window->resize(defaultSize(QRect(0, 0, 1420, 920), {}));
        return;
    }
    // The frame is not known before the window manager has framed the window: the title bar is
    // allowed for as the style draws one.
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QMargins frame(0, title + 8, 0, 0);
    const QRect available = screen->availableGeometry();
    const QSize size = defaultSize(available, frame);
    m_window->resize(size);
    const QSize outer = size.grownBy(frame);
    // Centres the window together with its estimated frame. On a 1920 by 1080 area with a 30 point
    // title bar, the outer size is 1420 by 958 and the corner lands at 250, 61. qMax keeps the
    // corner inside the area when the window is larger than it.
    m_window->move(available.x() + qMax(0, (available.width() - outer.width()) / 2),
                   available.y() + qMax(0, (available.height() - outer.height()) / 2));
}

QString InkwardenApp::credits()
{
    const QString address = QStringLiteral("https://") + creditHost;
    return QStringLiteral("<p align=\"center\" style=\"font-size: small;\">%1<br><a href=\"%2\">%3</a></p>")
        .arg(tr("Created by %1").arg(creditAuthor).toHtmlEscaped(), address, creditHost);
}

void InkwardenApp::showAbout()
{
    // A second request brings the open box forward instead of stacking another.
    if (m_about) {
        m_about->raise();
        m_about->activateWindow();
        return;
    }
    auto *box = new QMessageBox(m_window.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(tr("About Inkwarden"));
    box->setIconPixmap(QApplication::windowIcon().pixmap(64));
    box->setTextFormat(Qt::RichText);
    // The box shows rich text, so the version is escaped, while credits() returns finished markup
    // that must go in unescaped for its link to work.
    box->setText(QStringLiteral("<p align=\"center\"><b>Inkwarden</b><br>%1</p>%2")
                     .arg(tr("Version %1").arg(QCoreApplication::applicationVersion()).toHtmlEscaped(),
                          credits()));
    box->setTextInteractionFlags(Qt::TextBrowserInteraction);
    box->setStandardButtons(QMessageBox::Ok);
    StudioWidgets::widenAlert(box);
    m_about = box;
    // open() returns at once and blocks only the parent window, so the box lives on the heap and
    // deletes itself when closed.
    box->open();
}

// Shows a message without waiting for it: the call returns while the box is still open, and the
// box deletes itself when closed.
void InkwardenApp::notice(const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, title, title, QMessageBox::Ok, m_window.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(text);
    StudioWidgets::widenAlert(box);
    box->open();
}

bool InkwardenApp::eventFilter(QObject *watched, QEvent *event)
{
    // One main-loop turn after the window appears, so it is on screen before the offer's alert.
    if (watched == m_window.get() && event->type() == QEvent::Show)
        QTimer::singleShot(0, this, &InkwardenApp::offerMove);
    return QObject::eventFilter(watched, event);
}

void InkwardenApp::offerMove()
{
    m_folder->offerMoveIfNeeded();
}

ApplicationsFolder::Environment InkwardenApp::relocationEnvironment()
{
    // Starts from the system's own environment and replaces only the steps that need this window,
    // the store or the event loop.
    ApplicationsFolder::Environment env = ApplicationsFolder::systemEnvironment(m_settings);
    // The caller needs the answer as a return value, so this box runs modally with exec() and can
    // live on the stack, unlike the About box.
    env.ask = [this] {
        QMessageBox box(m_window.get());
        box.setIcon(QMessageBox::Question);
        box.setText(tr("Move Inkwarden to your Applications folder?"));
        box.setInformativeText(tr("Inkwarden keeps itself up to date from there. Your scripts aren’t affected."));
        QPushButton *move = box.addButton(tr("Move to Applications"), QMessageBox::AcceptRole);
        box.addButton(tr("Not Now"), QMessageBox::RejectRole);
        box.setDefaultButton(move);
        auto *suppress = new QCheckBox(tr("Don’t ask again"), &box);
        box.setCheckBox(suppress);
        StudioWidgets::widenAlert(&box);
        box.exec();
        // Anything but the move button counts as no, including closing the box. The check box is
        // reported separately, so "Not Now" can still mean never again.
        return ApplicationsFolder::Answer{box.clickedButton() == move, suppress->isChecked()};
    };
    env.showFailure = [this] {
        QMessageBox box(m_window.get());
        box.setIcon(QMessageBox::Warning);
        box.setText(tr("Inkwarden couldn’t move itself."));
        box.setInformativeText(tr("Drag Inkwarden into the Applications folder in your file manager instead."));
        StudioWidgets::widenAlert(&box);
        box.exec();
    };
    // Saves the library before the moved application is started, so that the new process does not
    // read an older state.
    env.beforeRelaunch = [this] {
        if (m_store.save)
            m_store.save();
    };
    // Quitting waits for the next turn of the event loop, so that the code asking for it can
    // finish first.
    env.quit = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
    return env;
}

void InkwardenApp::buildMenus()
{
    QMenuBar *bar = m_window->menuBar();

    // File
    QMenu *file = bar->addMenu(tr("File"));
    QAction *create = file->addAction(tr("New Screenplay"), [] { post(Action::new_); });
    create->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction *import = file->addAction(tr("Import Screenplay…"), [] { post(Action::open); });
    import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    QAction *save = file->addAction(tr("Save Library"), [this] {
        if (m_store.save)
            m_store.save();
    });
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_exportMenu = file->addMenu(tr("Export"));
    // Filled anew at each opening, so the list follows what the store offers at that moment.
    // clear() also deletes the previous entries, which belong to this menu. Without a formats
    // callback it stays empty.
    connect(m_exportMenu, &QMenu::aboutToShow, this, [this] {
        m_exportMenu->clear();
        const QList<ExportFormat> formats = m_store.exportFormats ? m_store.exportFormats() : QList<ExportFormat>();
        for (ExportFormat format : formats) {
            m_exportMenu->addAction(menuText(rawValue(format)), [this, format] {
                if (m_store.exportAs)
                    m_store.exportAs(format);
            });
        }
    });
    file->addSeparator();
    // Goes through the quit guard, which holds the store's final save, rather than ending the
    // event loop directly.
    QAction *quit = file->addAction(tr("Quit"), m_quitGuard, &QuitGuard::requestQuit);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);

    // Edit: the standard text commands, acting on whichever text field or editor has the focus.
    QMenu *edit = bar->addMenu(tr("Edit"));
    // Each item keeps its slot's name twice: the handler invokes it on the focused widget, and the
    // action's data lets updateMenuStates test whether that widget has it. Only string literals
    // may be passed, since the pointer is kept for as long as the menu.
    const auto editItem = [this, edit](const QString &title, const char *slot, const QKeySequence &keys) {
        QAction *item = edit->addAction(title, [slot] {
            if (QWidget *focus = QApplication::focusWidget())
                QMetaObject::invokeMethod(focus, slot);
        });
        item->setShortcut(keys);
        item->setData(QByteArray(slot));
        m_editItems.append(item);
    };
    editItem(tr("Undo"), "undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    editItem(tr("Redo"), "redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    edit->addSeparator();
    editItem(tr("Cut"), "cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    editItem(tr("Copy"), "copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    editItem(tr("Paste"), "paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    editItem(tr("Select All"), "selectAll", QKeySequence(Qt::CTRL | Qt::Key_A));
    // The focus decides which text commands apply, so every move of it re-evaluates the menus. The
    // destructor cuts this connection before it deletes the window.
    connect(qApp, &QApplication::focusChanged, this, &InkwardenApp::updateMenuStates);

    // Workspace
    QMenu *workspace = bar->addMenu(tr("Workspace"));
    m_projectLibrary = workspace->addAction(tr("Project Library"), [this] { setShowsLibrary(true); });
    m_projectLibrary->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    workspace->addSeparator();
    const QList<Workspace> &workspaces = allWorkspaces();
    // The order of the list sets the shortcuts: the first workspace gets Ctrl+1, the second
    // Ctrl+2. Reordering it changes the keys users know.
    for (int position = 0; position < workspaces.size(); ++position) {
        const Workspace choice = workspaces.at(position);
        QAction *item = workspace->addAction(menuText(rawValue(choice)),
                                             [choice] { post(Action::workspace, QVariant::fromValue(choice)); });
        item->setShortcut(digitShortcut(Qt::ControlModifier, position));
        // Items in this list are enabled only while a project is shown; a new project-only entry
        // in this menu has to be added to it.
        m_projectItems.append(item);
    }
    workspace->addSeparator();
    QAction *memos = workspace->addAction(tr("Voice Memos…"), [] { post(Action::voiceMemos); });
    memos->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
    m_projectItems.append(memos);
    m_picker = new AppearancePicker({[this] { return m_appearance; },
                                     [this](StudioAppearance value) { setAppearance(value); }},
                                    workspace);

    // Screenplay
    m_screenplayMenu = bar->addMenu(tr("Screenplay"));
    const QList<Element> &elements = allElements();
    // Elements follow the same numbering with Alt added, so the first is Ctrl+Alt+1 and does not
    // collide with the first workspace.
    for (int position = 0; position < elements.size(); ++position) {
        const Element element = elements.at(position);
        QAction *item = m_screenplayMenu->addAction(
            menuText(rawValue(element)), [element] { post(Action::element, QVariant::fromValue(element)); });
        item->setShortcut(digitShortcut(Qt::ControlModifier | Qt::AltModifier, position));
    }
    m_screenplayMenu->addSeparator();
    // Adds an item that posts an action with an optional argument; an empty key sequence leaves it
    // without a shortcut. updateMenuStates walks this whole menu, so these items need no entry in
    // m_projectItems.
    const auto command = [this](const QString &title, Action action, const QKeySequence &keys,
                                const QVariant &object = QVariant()) {
        QAction *item = m_screenplayMenu->addAction(menuText(title), [action, object] { post(action, object); });
        item->setShortcut(keys);
    };
    command(tr("Find in Script"), Action::find, QKeySequence(Qt::CTRL | Qt::Key_F));
    command(tr("Find Next"), Action::findNext, QKeySequence(Qt::CTRL | Qt::Key_G));
    command(tr("Find Previous"), Action::findPrevious, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    // This and Rename Character post the same action; the mode passed along tells them apart.
    command(tr("Find & Replace…"), Action::rewrite, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F),
            QVariant::fromValue(RewriteMode::replace));
    command(tr("Go to Scene…"), Action::goToScene, QKeySequence(Qt::CTRL | Qt::Key_J));
    command(tr("Rename Character…"), Action::rewrite, QKeySequence(), QVariant::fromValue(RewriteMode::rename));
    command(tr("Focus Mode"), Action::focus, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    command(tr("Save Snapshot"), Action::snapshot, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    command(tr("Save Named Snapshot…"), Action::namedSnapshot, QKeySequence());

    // Help
    QMenu *help = bar->addMenu(tr("Help"));
    QAction *about = help->addAction(tr("About Inkwarden"), this, &InkwardenApp::showAbout);
    about->setMenuRole(QAction::AboutRole);
    m_checkForUpdates = help->addAction(tr("Check for Updates…"), [this] { m_updates->check(); });
}

void InkwardenApp::updateMenuStates()
{
    // The canCheckChanged connection is made before the menus are built, so a call can arrive with
    // nothing to update. The destructor clears the pointer to the same effect.
    if (!m_screenplayMenu)
        return;
    const bool project = !m_showsLibrary;
    m_exportMenu->menuAction()->setEnabled(project);
    // The way back to the library is off while the library is already in view.
    m_projectLibrary->setEnabled(project);
    for (QAction *item : std::as_const(m_projectItems))
        item->setEnabled(project);
    // The whole menu, and each item with it, so that its shortcuts are off too.
    m_screenplayMenu->menuAction()->setEnabled(project);
    for (QAction *item : m_screenplayMenu->actions())
        item->setEnabled(project);
    m_checkForUpdates->setEnabled(m_updates->canCheck());

    QWidget *focus = QApplication::focusWidget();
    for (QAction *item : std::as_const(m_editItems)) {
        // Qt looks methods up by signature, so the stored "cut" becomes "cut()". A line edit has
        // such a slot and enables the item; a push button gives -1 and disables it, as does having
        // no focus. Only the presence of the method is tested, so Undo stays enabled in a text
        // field with nothing to undo.
        const QByteArray slot = item->data().toByteArray() + "()";
        item->setEnabled(focus && focus->metaObject()->indexOfMethod(slot.constData()) >= 0);
    }
}

QMessageBox *InkwardenApp::aboutBox() const
{
    return m_about;
}
