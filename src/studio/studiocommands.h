#pragma once

#include "library/binding.h"
#include "memos/voicememossheet.h"
#include "studio/exportprogresssheet.h"
#include "model/screenplay.h"
#include "studio/projectdetailssheet.h"
#include "studio/revisioncomparisonview.h"
#include "studio/rewriteview.h"
#include "studio/scenepicker.h"
#include "studio/snapshotnamesheet.h"
#include "widgets/followedsheet.h"
#include "widgets/studiowidgets.h"

#include <QMessageBox>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariant>

class StudioState;
class QWidget;

// The project window's menu commands beyond those its view state carries out alone, and the sheets
// and alerts its requests open: each sheet is shown exactly while its request is present, and
// closing it clears the request. The window presents them in its one render per event-loop turn.
// Sheets of tools not in the application yet are never opened.
class StudioCommands : public QObject {
    Q_OBJECT
public:
    // The restore confirmation's least width.
    static constexpr int restoreAlertWidth = StudioWidgets::alertWidth;

    // Sheets and alerts open window-modal over `window`.
    StudioCommands(StudioState &state, Binding<bool> showsLibrary, QWidget *window);

    // The commands that reach the window; `workspace`, `element`, `find`, `findNext`,
    // `findPrevious` and `focus` are the view state's own.
    void command(const QString &name, const QVariant &object);

    // Takes a snapshot (a blank name stores none) and shows it in the History inspector.
    void snapshot(const QString &name);
    // The snapshot name sheet's save: a new snapshot, or the rename of the requested one.
    void saveSnapshotName(const QString &name);
    // The restore confirmation's "Restore": the current script is kept as "Before Restore" first.
    void confirmRestore();
    // The scene picker's choice: recorded, and carried out once the picker has closed.
    void pickScene(const ScriptScene &scene);
    // Shows a scene of the current script: selected, in the Script workspace, the caret at its start.
    void openScene(const ScriptScene &scene);

    ProjectDetailsSheet *projectSheet() const { return m_projectSheet; }
    SnapshotNameSheet *snapshotSheet() const { return m_snapshotSheet; }
    ScenePicker *scenePicker() const { return m_picker; }
    RevisionComparisonView *comparisonSheet() const { return m_comparisonSheet; }
    RewriteView *rewriteView() const { return m_rewriteView; }
    QMessageBox *restoreAlert() const { return m_restoreAlert; }
    QMessageBox *errorAlert() const { return m_errorAlert; }
    VoiceMemosSheet *memoSheet() const { return m_memoSheet; }
    ExportProgressSheet *exportSheet() const { return m_exportSheet; }

    // Opens and closes sheets and alerts to match the requests.
    void present();

private:
    void pickerClosed();
    void focusScript();

    StudioState &m_state;
    Binding<bool> m_showsLibrary;
    QWidget *m_window;

    FollowedSheet<ProjectDetailsSheet> m_projectSheet;
    FollowedSheet<SnapshotNameSheet> m_snapshotSheet;
    FollowedSheet<ScenePicker> m_picker;
    FollowedSheet<RevisionComparisonView> m_comparisonSheet;
    FollowedSheet<RewriteView> m_rewriteView;
    FollowedSheet<QMessageBox> m_restoreAlert;
    FollowedSheet<ExportProgressSheet> m_exportSheet;
    FollowedSheet<QMessageBox> m_errorAlert;
    FollowedSheet<VoiceMemosSheet> m_memoSheet;
};
