#pragma once

#include "library/archivefile.h"
#include "library/exportformat.h"
#include "library/filechooser.h"
#include "library/savechooser.h"
#include "model/analysis.h"
#include "model/breakdowncatalog.h"
#include "model/common.h"
#include "model/draft.h"
#include "model/json.h"
#include "model/shootday.h"
#include "revisions/search.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ArchiveWriter;

// The one store of every project: it loads and saves the archive "Library.json", keeps which
// project is open, carries the message shown to the user and the saved state, and imports files.
// All of its state lives on the main thread; views re-read it on changed().
class Library : public QObject {
    Q_OBJECT
public:
    // What the archive file holds.
    struct Archive {
        QList<Draft> drafts;
        QUuid selected;

        static auto jsonFields()
        {
            return std::make_tuple(Json::field("drafts", &Archive::drafts), Json::field("selected", &Archive::selected));
        }
    };

    static constexpr int saveDelayMs = 350;

    // What reading the archive gave: every project prepared for use, the open one and the saved
    // state; or, when the file could not be read, the sample project and the message that says so.
    struct Reading {
        QString path;
        QList<Draft> drafts;
        QUuid selected;
        std::optional<QString> error;
        bool saved = true;
        bool unreadable = false;  // nothing may be written over the file in this run
        bool onDisk = false;      // the archive was read from the disk
        // The archive as it was found, just before it was read (none there: a stamp that does not
        // exist); nothing when not looked at. A save never replaces a file that differs from it.
        std::optional<ArchiveFile::FileStamp> stamp;
    };
    // Reads the archive from the folder, or from "Inkwarden" under the user's data location when
    // none is given. Touches nothing but the files, so it may run on any thread.
    static Reading read(const std::optional<QString> &directory = std::nullopt);
    // Reads as above, handing each project of a readable archive to `deliver` as soon as it is
    // built and ready for use; the Reading then holds no projects. When there is no archive or it
    // cannot be read, its projects are those to start on, and those handed on must be dropped.
    // `stop` is asked between projects, to end a reading nobody waits for.
    static Reading read(const std::optional<QString> &directory, const std::function<void(Draft &&)> &deliver,
                        const std::function<bool()> &stop = {});

    // Loads the archive from the folder, or from "Inkwarden" under the user's data location when
    // none is given, before returning.
    explicit Library(const std::optional<QString> &directory = std::nullopt, QObject *parent = nullptr);
    // A store of what was read, on this thread.
    explicit Library(Reading reading, QObject *parent = nullptr);
    // A store that reads the archive on a thread of its own: each project joins drafts() as soon
    // as it is read (`changed` says so) and may be opened and edited at once; reading() is true
    // until the last has, and until then no save writes the archive, so nothing unread is lost.
    struct InBackground {};
    Library(InBackground, const std::optional<QString> &directory = std::nullopt, QObject *parent = nullptr);
    ~Library() override;

    // The archive is still being read.
    bool reading() const { return m_reader != nullptr; }

    static QString defaultFolder();

    const QList<Draft> &drafts() const { return m_drafts; }
    const QUuid &selected() const { return m_selected; }
    const std::optional<QString> &error() const { return m_error; }
    void setError(const std::optional<QString> &error);
    bool saved() const { return m_saved; }
    const QString &archivePath() const { return m_url; }

    // The open project, as a copy; change it through update().
    Draft draft() const;
    // The parsed script of the open project, cached by its text.
    ScriptAnalysis analysis() const;
    // Where the query occurs in the open project's script, ignoring case and accents; cached.
    QList<TextRange> matches(const QString &query) const;
    // The open project's script folded for caseless search: folded on its first caseless search
    // and kept until the script changes, so a new query does not fold the whole script again.
    const Screenplay::FoldedText &foldedSource() const;

    // Applies the change to the open project and schedules a save, also when the change left the
    // project as it was. Signals `changed` only when the project is no longer what it was or the
    // store was saved until now.
    void update(const std::function<void(Draft &)> &change);
    // Applies the change to the project with that id, open or not, as `update` does. False,
    // changing nothing, when no project has that id.
    bool update(const QUuid &draftID, const std::function<void(Draft &)> &change);
    // The editor's new script text with its lines (classified from exactly that text).
    void editScript(const QString &source, const QList<ScriptLine> &lines,
                    const std::optional<ScriptAnalysis::KnownEdit> &edit = std::nullopt);
    // A new script text made outside the editor by one who knows how it differs from the open
    // project's: the runs (positions in the current script, in text order and apart) turn the one
    // into the other. As for a keystroke, only the scenes they reached are read again, and the
    // scene ids and tags move with the text.
    void changeScript(const QString &source, const QList<Screenplay::TextSplice> &runs);
    // The open script as a view has just read it into lines (classified from exactly that text),
    // after a change made elsewhere: its analysis is built from them, sparing a second reading.
    void shareLines(const QString &source, const QList<ScriptLine> &lines);
    // Writes the archive on the save thread, unless it could not be read at start. A save asked
    // for while another is written waits, in place of any save still waiting before it.
    void save();
    // The final save at application exit: writes the newest state once, synchronously, when
    // anything is unsaved or the file has gone; a save still waiting is dropped and one being
    // written of an older state is stopped. The failure's message (also shown as the error), or
    // nothing when everything is on the disk.
    std::optional<QString> flush();
    // The same final save without blocking, so that the window stays alive while it is written:
    // `done` hears the failure's message, or nothing, on this thread once the archive is written,
    // at once when nothing is to write. A change made meanwhile is written by a further save
    // before `done` is told.
    void flushThen(std::function<void(const std::optional<QString> &failure)> done);

    // Opens the project with that id, when it exists and is not open already.
    void select(const QUuid &id);
    // Appends a copy (with a fresh id when its id is taken), opens it and saves.
    void add(const Draft &draft);
    // Lets the user choose a screenplay or project file and adds it. False when cancelled or failed.
    bool importDraft();

    void setFileChooser(std::shared_ptr<FileChooser> chooser) { m_chooser = std::move(chooser); }

    // Exports of the open project. Each asks the save chooser for a destination, writes the file
    // atomically and reports any failure in the error text; cancelling does nothing.
    using Format = ExportFormat;
    // Every format, without "Original Imported FDX" when the project keeps no imported file.
    QList<Format> exportFormats() const;
    // The whole project in one format ("export" is a keyword in C++).
    void exportAs(Format format);
    // The day's daily production packet, or its script sides.
    void exportShootDay(const ShootDay &day, bool sides);
    // The tagged items of one department (all when absent) as PDF or CSV.
    void exportTaggedItems(const std::optional<BreakdownDepartment> &department, bool pdf);
    // One character's sides, limited to the day's scenes when a day is given.
    void exportCastSides(const QString &name, const std::optional<ShootDay> &day);
    // The day prep package, as a new folder inside a chosen folder.
    void exportDayPrep(const ShootDay &day);
    // One cast sides file per cast member of the day, in a folder inside a chosen folder.
    void exportBatchCastSides(const ShootDay &day);
    // The coverage list of the day's shots, or of all shots.
    void exportCoverageCSV(const std::optional<ShootDay> &day);

    void setSaveChooser(std::shared_ptr<SaveChooser> chooser) { m_saveChooser = std::move(chooser); }

    // An export builds and writes its file on a worker thread from a copy of the project taken
    // when it starts, so the window stays alive; the failure comes back as the error text.
    struct ExportStatus {
        quint64 id = 0;
        QString name;  // the file or folder being written
        int pages = 0;  // pages painted so far
        bool cancelling = false;
        friend bool operator==(const ExportStatus &, const ExportStatus &) = default;
        // "Exporting “Wren.pdf”…"
        QString heading() const;
        // "Cancelling…" once cancelled, else "Preparing…" before the first page, else "12 pages".
        QString detail() const;
    };
    // What an export's worker hands back: the failure's message, and the folder to reveal.
    struct ExportOutcome {
        std::optional<QString> error;
        std::optional<QString> reveal;
    };
    // How long an export runs before the window shows it: quicker ones never flash a sheet.
    static constexpr int exportShowDelayMs = 300;
    // The running export once it has run for exportShowDelayMs; nothing otherwise.
    std::optional<ExportStatus> exportStatus() const;
    // True from the moment an export's destination is chosen until its outcome is in. A new
    // export is not started meanwhile.
    bool exporting() const { return m_export != nullptr; }
    // Stops the running export at its next page or file: nothing is left at its destination, an
    // earlier file there stays as it was, and no message is shown.
    void cancelExport();

    // Encodes and writes an archive; the reason on failure, nothing on success. Runs on any thread.
    static std::optional<QString> write(const Archive &archive, const QString &path);

Q_SIGNALS:
    // Any of drafts, selected, error, saved, reading or the shown export changed.
    void changed();
    // The shown export painted more pages (at most once per event-loop turn).
    void exportProgressed();
    // A write of the archive finished (in the order they were asked for), whether or not it is
    // still the newest request. Saves merged into a later one are not written, so they do not
    // report; nor does the final save.
    void archiveWritten(bool succeeded);

private:
    struct Reader;
    // Takes the projects read so far into the store, and the reading's end when it came.
    void takeRead();
    void finishReading(Reading reading);
    // Reads the rest of the archive now, on this thread's time.
    void awaitReading();

    qsizetype selectedIndex() const;
    // The open project's script; empty while no project is in the store yet.
    const QString &openSource() const;
    void apply(qsizetype index, const std::function<void(Draft &)> &change);
    void setSaved(bool saved);
    void finishSave(qint64 request, const std::optional<QString> &failure);
    // The final save's request, or nothing when nothing is to write.
    std::optional<qint64> finalRequest();
    // Takes the final save's outcome for that request: the failure, or nothing.
    std::optional<QString> finishFinalSave(qint64 request, const std::optional<QString> &failure);

    QList<Draft> m_drafts;
    QUuid m_selected;
    std::optional<QString> m_error;
    bool m_saved = true;
    QString m_url;
    // Parallel to m_drafts: each project's revision, raised with each change to it, so that a save
    // encodes only the projects that changed since they were last written.
    QList<quint64> m_revisions;
    quint64 m_lastRevision = 0;
    std::unique_ptr<ArchiveWriter> m_writer;
    QTimer m_pendingSave;
    qint64 m_saveRequest = 0;
    bool m_unreadableArchive = false;
    // The archive was read from or written to the disk in this run, so its absence means it was
    // removed while the run went on and everything in memory must be written again.
    bool m_archiveWritten = false;
    std::shared_ptr<FileChooser> m_chooser;
    std::shared_ptr<SaveChooser> m_saveChooser;

    // While the archive is read: the thread and what it has handed over.
    std::unique_ptr<Reader> m_reader;
    // The projects that came from the archive in this reading, dropped should its end fail.
    QSet<QUuid> m_readIDs;
    // A save was asked for while reading; it is written once the reading ends.
    bool m_saveAfterReading = false;
    // The user chose the open project while reading; the archive's choice does not replace it.
    bool m_chosenWhileReading = false;

    struct ExportRun;
    void exportFile(const SaveChooser::SavePanel &panel, std::function<std::optional<QByteArray>()> bytes);
    // Runs the work on a worker thread; its outcome comes back with a queued call.
    void runExport(const QString &name, std::function<ExportOutcome()> work);
    void finishExport(quint64 id, const ExportOutcome &outcome);
    // Shared so that the store's other files need not see its type; the last owner ends the worker.
    std::shared_ptr<ExportRun> m_export;
    quint64 m_exportCount = 0;

    mutable std::optional<ScriptAnalysis> m_cachedAnalysis;
    struct Search {
        QString source;
        QString query;
        QList<TextRange> matches;
    };
    mutable std::optional<Search> m_cachedSearch;
    mutable Screenplay::FoldedText m_foldedSource;
};
