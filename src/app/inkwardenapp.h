#pragma once

#include "library/appearance.h"
#include "library/applicationsfolder.h"
#include "library/binding.h"
#include "library/exportformat.h"
#include "model/draft.h"
#include "model/screenplay.h"
#include "widgets/appearancepicker.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class AppUpdates;
class BookshelfView;
class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QMessageBox;
class QSettings;
class QStackedWidget;
class QWidget;
class SystemAppearance;
class UpdateBackend;
class QuitGuard;
class UpdateCard;

// What the window's menus and bookshelf need of the store of all projects. Members left empty act
// on the built-in sample project alone and save nothing.
struct StoreAccess {
    std::function<QList<Draft>()> drafts;
    // More projects are still being read from the library.
    std::function<bool()> reading;
    std::function<void(const QUuid &id)> select;
    std::function<void()> save;
    // Runs the import; true when a project was imported (and selected).
    std::function<bool()> importDraft;
    // The export formats offered for the open project, in menu order.
    std::function<QList<ExportFormat>()> exportFormats;
    std::function<void(ExportFormat format)> exportAs;
    // The final save before quitting; it tells the function it is given the failure's message, or
    // nothing when all is on the disk, at once or once written.
    std::function<void(std::function<void(const std::optional<QString> &failure)> done)> finalSave;
};

// The application: owns the one window, its menus, the updater and the relocation offer, and the
// appearance setting for the whole run.
class InkwardenApp : public QObject {
    Q_OBJECT
public:
    struct Options {
        // The settings file; none means the application's own ("Inkwarden", "Inkwarden").
        QSettings *settings = nullptr;
        // The updater's backend; none means the notify-only feed reader configured in the settings.
        std::unique_ptr<UpdateBackend> updates;
        // Where the relocation offer looks and what it runs; none means this process and its alerts.
        std::optional<ApplicationsFolder::Environment> relocation;
        StoreAccess store;
        // Builds the project window shown while a project is open, given the appearance setting
        // and the bookshelf flag; none leaves an empty canvas there.
        std::function<QWidget *(Binding<StudioAppearance> appearance, Binding<bool> showsLibrary, QWidget *parent)>
            projectWindow;
    };

    InkwardenApp();
    explicit InkwardenApp(Options options);
    ~InkwardenApp() override;

    QMainWindow *window() const { return m_window.get(); }
    void show();

    bool showsLibrary() const { return m_showsLibrary; }
    void setShowsLibrary(bool shows);

    StudioAppearance appearance() const { return m_appearance; }
    void setAppearance(StudioAppearance appearance);
    // The scheme the window is drawn in now.
    ColorScheme colorScheme() const;

    AppUpdates *updates() const { return m_updates.get(); }
    BookshelfView *bookshelf() const { return m_bookshelf; }
    UpdateCard *updateCard() const { return m_updateCard; }
    QuitGuard *quitGuard() const { return m_quitGuard; }
    ApplicationsFolder &applicationsFolder() { return *m_folder; }
    // The About box while it is open.
    QMessageBox *aboutBox() const;

    // The About box's credits: the author line and the maker's web address.
    static QString credits();
    // The window's first size on a screen with this free area: 1420 by 920 where that fits with
    // the window's frame, else as much of the area as the frame leaves, never below the minimum.
    static QSize defaultSize(const QRect &available, const QMargins &frame);

public Q_SLOTS:
    // Re-reads the projects after the store changed them.
    void storeChanged();
    void showAbout();
    // Shows the window in front, restored if it was minimised: another start of the application asked.
    void bringToFront();

Q_SIGNALS:
    void showsLibraryChanged(bool shows);
    void appearanceChanged(StudioAppearance appearance);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void updateMenuStates();
    void applyAppearance();
    void placeWindow();
    void offerMove();
    void notice(const QString &title, const QString &text);
    ApplicationsFolder::Environment relocationEnvironment();

    std::unique_ptr<QSettings> m_ownedSettings;
    QSettings *m_settings = nullptr;
    StoreAccess m_store;
    std::unique_ptr<QMainWindow> m_window;
    QuitGuard *m_quitGuard = nullptr;
    SystemAppearance *m_system = nullptr;
    std::unique_ptr<AppUpdates> m_updates;
    std::unique_ptr<ApplicationsFolder> m_folder;
    bool m_showsLibrary = true;
    StudioAppearance m_appearance = StudioAppearance::dark;

    QStackedWidget *m_pages = nullptr;
    BookshelfView *m_bookshelf = nullptr;
    // The page shown while a project is open.
    QWidget *m_project = nullptr;
    UpdateCard *m_updateCard = nullptr;
    AppearancePicker *m_picker = nullptr;
    QPointer<QMessageBox> m_about;

    // Items whose enabled state follows the bookshelf flag or the updater.
    QAction *m_checkForUpdates = nullptr;
    QMenu *m_exportMenu = nullptr;
    QAction *m_projectLibrary = nullptr;
    QList<QAction *> m_projectItems; // disabled while the bookshelf shows
    QMenu *m_screenplayMenu = nullptr;
    QList<QAction *> m_editItems;
};
