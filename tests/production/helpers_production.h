// The project window of the production tests: a store in a temporary folder, shown offscreen.
#pragma once

#include "library/library.h"
#include "library/savechooser.h"
#include "model/draft.h"
#include "studio/studio.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class ProductionView;

// Answers the store's save panels with a file in the test's folder.
class FakeSaves : public SaveChooser {
public:
    std::optional<QString> file;
    QList<SavePanel> panels;

    std::optional<QString> chooseSaveFile(const SavePanel &panel) override
    {
        panels.append(panel);
        return file;
    }
    std::optional<QString> chooseFolder(const FolderPanel &) override { return std::nullopt; }
    void reveal(const QString &) override {}
};

// A project of tests/fixtures/hostile, decompressed when stored compressed; none when unreadable.
std::optional<Draft> hostileProject(const QString &name);

struct ProductionWindow {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Library> library;
    bool showsLibrary = false;
    std::unique_ptr<Studio> studio;
    std::shared_ptr<FakeSaves> saves = std::make_shared<FakeSaves>();

    // Opens a project with this script and shows the Production workspace.
    explicit ProductionWindow(const QString &source, const QString &title = QStringLiteral("The Long Night"));
    // Opens this project and shows the Production workspace.
    explicit ProductionWindow(const Draft &draft);
    ~ProductionWindow();

    StudioState &state() { return studio->state(); }
    ProductionView &view();
    // Lets the window's coalesced render run.
    void settle();
    // The next export writes this file of the test's folder; its text once written.
    QString exportTo(const QString &name);
    QString written(const QString &name) const;
};
