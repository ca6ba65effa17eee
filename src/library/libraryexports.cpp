// The store's export commands: a panel for the destination, a writer for the bytes, an atomic
// write, and every failure reported through the error text.
#include "library/library.h"

#include "exchange/dayprep.h"
#include "exchange/exchange.h"
#include "exchange/exportprogress.h"
#include "exchange/fdx.h"
#include "exchange/packagefolder.h"
#include "exchange/planningexport.h"
#include "exchange/reportpdf.h"
#include "exchange/safename.h"
#include "exchange/scriptpdf.h"
#include "exchange/storyboardpdf.h"
#include "model/json.h"
#include "planning/shootscene.h"
#include "model/strings.h"
#include "planning/breakdowntagrows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// The panel's default name: one safe file name, whatever the title holds.
QString defaultName(const QString &stem, const QString &extension)
{
    return SafeName::component(stem, QStringLiteral("Untitled")) + QLatin1Char('.') + extension;
}

// The project file carries its reference images, so that it does not depend on this
// application's sample pictures.
QByteArray projectFile(const Draft &draft)
{
    Draft copy = draft;
    if (copy.planning) {
        for (Shot &shot : copy.planning->shots) {
            if (!shot.image)
                shot.image = shot.imageData();
            if (shot.image)
                shot.sampleImage.reset();
        }
    }
    return Json::encode(copy);
}

// Writes one sides file per cast member into the folder. Every file is made whole aside first, in
// a hidden folder inside it, and only then are they moved in, each in place of the earlier file of
// its name: a cancel or a failure while they are made leaves the folder exactly as it was (the
// folder itself goes again when this export made it). A move that fails ends the export with the
// names of the files it did write.
Library::ExportOutcome writeCastSides(const Draft &project, const ShootDay &day, const QStringList &cast,
                                      const QString &folder)
{
    // makeFolder() refuses a link at the folder's name, so an existing one is a real folder.
    const bool folderExisted = QFileInfo::exists(folder);
    if (const auto failure = PackageFolder::makeFolder(folder))
        return {failure, std::nullopt};
    const auto removeFolderIfMade = [&] {
        if (!folderExisted)
            QDir().rmdir(folder);
    };
    auto staging = std::make_unique<QTemporaryDir>(QDir(folder).filePath(QStringLiteral(".inkwarden-sides-XXXXXX")));
    if (!staging->isValid()) {
        removeFolderIfMade();
        return {QStringLiteral("The folder \u201c%1\u201d couldn\u2019t be written to.").arg(QFileInfo(folder).fileName()),
                std::nullopt};
    }
    const QSet<QUuid> filter(day.sceneIDs.cbegin(), day.sceneIDs.cend());
    QSet<QString> used;
    QStringList missing;
    struct Made {
        QString name;     // the cast name
        QString file;     // its file's name in the folder
        QString staged;   // where it waits
    };
    QList<Made> made;
    for (const QString &name : cast) {
        const auto sides = ScriptPDF::makeCastSides(project, name, filter);
        if (ExportProgress::currentCancelled()) {
            staging.reset();
            removeFolderIfMade();
            return {};
        }
        if (!sides) {
            missing.append(name);
            continue;
        }
        const auto path =
            SafeName::inside(folder, SafeName::unique(name, QStringLiteral("pdf"), QStringLiteral("Cast"), used));
        if (!path) {
            missing.append(name);
            continue;
        }
        const QString file = QFileInfo(*path).fileName();
        const QString staged = QDir(staging->path()).filePath(file);
        if (const auto failure = PackageFolder::writeFile(staged, *sides)) {
            staging.reset();
            removeFolderIfMade();
            // A cancel that came while the file was written is no failure.
            if (ExportProgress::currentCancelled())
                return {};
            return {failure, std::nullopt};
        }
        made.append({name, file, staged});
    }
    if (ExportProgress::currentCancelled()) {
        staging.reset();
        removeFolderIfMade();
        return {};
    }

    // Every file is whole: they go in now, one rename each, which replaces a link at a name and
    // never follows it. A cancel from here on is too late to undo what is in place.
    Library::ExportOutcome outcome;
    QStringList written;
    for (const Made &file : std::as_const(made)) {
        const QString target = QDir(folder).filePath(file.file);
        if (::rename(QFile::encodeName(file.staged).constData(), QFile::encodeName(target).constData()) != 0) {
            const QString reason = qt_error_string(errno);
            outcome.error = written.isEmpty()
                ? QStringLiteral("The file \u201c%1\u201d couldn\u2019t be saved: %2. No cast sides were written.")
                      .arg(file.file, reason)
                : QStringLiteral("The file \u201c%1\u201d couldn\u2019t be saved: %2. Only these cast sides were "
                                 "written: %3.")
                      .arg(file.file, reason, written.join(QStringLiteral(", ")));
            break;
        }
        written.append(file.file);
    }
    staging.reset();
    if (!written.isEmpty())
        outcome.reveal = folder;
    else
        removeFolderIfMade();
    if (!outcome.error && !missing.isEmpty())
        outcome.error = QStringLiteral("No cast sides were written for %1: they have no lines in this day\u2019s scenes.")
                            .arg(missing.join(QStringLiteral(", ")));
    return outcome;
}

// What the worker and the store share: the progress, and whether a report of it is on its way.
struct ExportShared {
    ExportProgress progress;
    std::atomic<bool> reportQueued = false;

    // Reports reach the store with a queued call, at most one waiting at a time, so a fast
    // writer never floods the main thread.
    ExportShared(Library *store, quint64 id)
        : progress([this, store, id](int) {
              if (reportQueued.exchange(true))
                  return;
              QMetaObject::invokeMethod(store, [this, store, id] {
                  reportQueued = false;
                  const auto status = store->exportStatus();
                  if (status && status->id == id)
                      Q_EMIT store->exportProgressed();
              }, Qt::QueuedConnection);
          })
    {
    }
};

} // namespace

struct Library::ExportRun {
    quint64 id = 0;
    QString name;
    bool shown = false;
    std::shared_ptr<ExportShared> shared;
    std::unique_ptr<QThread> thread;

    // A store that goes while an export runs stops it and waits for the worker, which holds
    // nothing of the store's but its address, for queued calls that die with the store.
    ~ExportRun()
    {
        if (!thread)
            return;
        shared->progress.cancel();
        thread->wait();
    }
};

QString Library::ExportStatus::heading() const
{
    return QStringLiteral("Exporting \u201c%1\u201d\u2026").arg(name);
}

QString Library::ExportStatus::detail() const
{
    if (cancelling)
        return QStringLiteral("Cancelling\u2026");
    if (pages == 0)
        return QStringLiteral("Preparing\u2026");
    return pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
}

std::optional<Library::ExportStatus> Library::exportStatus() const
{
    if (!m_export || !m_export->shown)
        return std::nullopt;
    const ExportProgress &progress = m_export->shared->progress;
    return ExportStatus{m_export->id, m_export->name, progress.pages(), progress.cancelled()};
}

void Library::cancelExport()
{
    if (!m_export || m_export->shared->progress.cancelled())
        return;
    m_export->shared->progress.cancel();
    if (m_export->shown)
        Q_EMIT changed();
}

void Library::runExport(const QString &name, std::function<ExportOutcome()> work)
{
    // The fonts are looked up, and the script's faces registered, here: new faces join the font
    // database from the main thread only.
    PdfFonts::script();
    PdfFonts::scriptBold();
    PdfFonts::sans(10);

    const quint64 id = ++m_exportCount;
    auto run = std::make_shared<ExportRun>();
    run->id = id;
    run->name = name;
    run->shared = std::make_shared<ExportShared>(this, id);
    run->thread.reset(QThread::create([this, id, shared = run->shared, work = std::move(work)] {
        ExportOutcome outcome;
        {
            const ExportProgress::Scope scope(shared->progress);
            outcome = work();
        }
        QMetaObject::invokeMethod(this, [this, id, outcome] { finishExport(id, outcome); }, Qt::QueuedConnection);
    }));
    run->thread->setObjectName(QStringLiteral("Inkwarden.Export"));
    m_export = run;
    QTimer::singleShot(exportShowDelayMs, this, [this, id] {
        if (!m_export || m_export->id != id)
            return;
        m_export->shown = true;
        Q_EMIT changed();
    });
    run->thread->start();
}

void Library::finishExport(quint64 id, const ExportOutcome &outcome)
{
    if (!m_export || m_export->id != id)
        return;
    const bool cancelled = m_export->shared->progress.cancelled();
    const bool shown = m_export->shown;
    m_export->thread->wait();
    m_export.reset();
    if (outcome.reveal && m_saveChooser)
        m_saveChooser->reveal(*outcome.reveal);
    // A cancelled export ends without a message; one cancelled only after its file was in
    // place keeps the finished file.
    if (outcome.error && !cancelled)
        setError(outcome.error);
    if (shown)
        Q_EMIT changed();
}

QList<Library::Format> Library::exportFormats() const
{
    const bool kept = draft().importedFDX.has_value();
    QList<Format> formats;
    for (Format format : allExportFormats()) {
        if (format != Format::originalFDX || kept)
            formats.append(format);
    }
    return formats;
}

void Library::exportFile(const SaveChooser::SavePanel &panel, std::function<std::optional<QByteArray>()> bytes)
{
    if (!m_saveChooser || exporting())
        return;
    const auto path = m_saveChooser->chooseSaveFile(panel);
    if (!path || path->isEmpty())
        return;
    runExport(QFileInfo(*path).fileName(), [path = *path, bytes = std::move(bytes)]() -> ExportOutcome {
        const auto data = bytes();
        if (!data)
            return {Pdf::writeFailure(), std::nullopt};
        // The write refuses an export cancelled before it begins, so a cancel leaves no file.
        return {PackageFolder::writeFile(path, *data), std::nullopt};
    });
}

void Library::exportAs(Format format)
{
    const Draft project = draft();
    QString suffix;
    QString message;
    switch (format) {
    case Format::fdx:
        if (project.importedFDX && !project.importedFDX->matches(project)) {
            message = QStringLiteral("Exports the current screenplay text, title, and author. Use Original Imported FDX "
                                     "to export the imported file with its revision marks, page locks, and other "
                                     "Final Draft data.");
            suffix = QStringLiteral(" - Edited");
        }
        break;
    case Format::originalFDX:
        if (!project.importedFDX)
            return;
        message = QStringLiteral("Exports the file as it was imported, including its original screenplay and formatting.");
        suffix = QStringLiteral(" - Original");
        break;
    case Format::storyboardPDF: suffix = QStringLiteral(" - Storyboard"); break;
    case Format::breakdownCSV: suffix = QStringLiteral(" - Breakdown"); break;
    case Format::pdf:
    case Format::fountain:
    case Format::inkwarden: break;
    }
    const SaveChooser::SavePanel panel{QStringLiteral("Export ") + rawValue(format),
                                       defaultName(project.title + suffix, fileExtension(format)), message,
                                       fileExtension(format)};
    exportFile(panel, [project, format]() -> std::optional<QByteArray> {
        switch (format) {
        case Format::pdf: return ScriptPDF::make(project);
        case Format::fdx: return FDX::write(project);
        case Format::originalFDX: return project.importedFDX->data;
        case Format::fountain: return Exchange::writeText(project).toUtf8();
        case Format::inkwarden: return projectFile(project);
        case Format::storyboardPDF: return PlanningExport::storyboardPDF(project);
        case Format::breakdownCSV: return PlanningExport::breakdownCSV(project);
        }
        return std::nullopt;
    });
}

void Library::exportShootDay(const ShootDay &day, bool sides)
{
    const Draft project = draft();
    const QString kind = sides ? QStringLiteral("Script Sides") : QStringLiteral("Daily Packet");
    const SaveChooser::SavePanel panel{
        sides ? QStringLiteral("Export Script Sides") : QStringLiteral("Export Daily Production Packet"),
        defaultName(QStringList{project.title, day.name, kind}.join(QStringLiteral(" - ")), QStringLiteral("pdf")),
        QString(), QStringLiteral("pdf")};
    exportFile(panel, [project, day, sides] {
        return sides ? ScriptPDF::makeSides(project, day) : PlanningExport::shootDayPDF(project, day);
    });
}

void Library::exportTaggedItems(const std::optional<BreakdownDepartment> &department, bool pdf)
{
    const Draft project = draft();
    QList<BreakdownTagRow> rows;
    for (const BreakdownTagRow &row : breakdownTagRows(project)) {
        if (!department || row.item.department == *department)
            rows.append(row);
    }
    const QString label = department ? rawValue(*department) : QStringLiteral("All Departments");
    const QString extension = pdf ? QStringLiteral("pdf") : QStringLiteral("csv");
    const SaveChooser::SavePanel panel{QStringLiteral("Export Tagged Items"),
                                       defaultName(project.title + QStringLiteral(" - ") + label, extension), QString(),
                                       extension};
    exportFile(panel, [project, rows, department, pdf]() -> std::optional<QByteArray> {
        if (pdf)
            return PlanningExport::taggedItemsPDF(project, rows, department);
        return PlanningExport::taggedItemsCSV(rows);
    });
}

void Library::exportCastSides(const QString &name, const std::optional<ShootDay> &day)
{
    const QString character = Strings::upper(name.trimmed());
    if (character.isEmpty())
        return;
    const Draft project = draft();
    QString stem = project.title + QStringLiteral(" - ") + character;
    if (day)
        stem += QStringLiteral(" - ") + day->name;
    stem += QStringLiteral(" - Cast Sides");
    const SaveChooser::SavePanel panel{QStringLiteral("Export Cast Sides"), defaultName(stem, QStringLiteral("pdf")),
                                       QString(), QStringLiteral("pdf")};
    std::optional<QSet<QUuid>> filter;
    if (day)
        filter = QSet<QUuid>(day->sceneIDs.cbegin(), day->sceneIDs.cend());
    exportFile(panel, [project, character, filter] { return ScriptPDF::makeCastSides(project, character, filter); });
}

void Library::exportCoverageCSV(const std::optional<ShootDay> &day)
{
    const Draft project = draft();
    QString stem = project.title;
    if (day)
        stem += QStringLiteral(" - ") + day->name;
    stem += QStringLiteral(" - Coverage");
    const SaveChooser::SavePanel panel{QStringLiteral("Export Coverage CSV"), defaultName(stem, QStringLiteral("csv")),
                                       QString(), QStringLiteral("csv")};
    exportFile(panel, [project, day]() -> std::optional<QByteArray> { return PlanningExport::coverageCSV(project, day); });
}

void Library::exportDayPrep(const ShootDay &day)
{
    if (!m_saveChooser || exporting())
        return;
    const Draft project = draft();
    const auto parent = m_saveChooser->chooseFolder(
        {QStringLiteral("Choose Folder for Day Prep Package"), QStringLiteral("Export Day Prep")});
    if (!parent || parent->isEmpty())
        return;
    // The package is built aside and moved into place whole, so a cancel leaves no part of it.
    runExport(DayPrep::packageName(project, day), [project, day, parent = *parent]() -> ExportOutcome {
        const PackageFolder::Result result = DayPrep::writePackage(project, day, parent);
        if (result.error)
            return {result.error, std::nullopt};
        return {std::nullopt, result.path};
    });
}

void Library::exportBatchCastSides(const ShootDay &day)
{
    const Draft project = draft();
    const QStringList cast = dayCast(shootScenes(project, day));
    if (cast.isEmpty()) {
        setError(QStringLiteral("No cast on this shoot day to export."));
        return;
    }
    if (!m_saveChooser || exporting())
        return;
    const auto parent = m_saveChooser->chooseFolder(
        {QStringLiteral("Choose Folder for Cast Sides"), QStringLiteral("Export Cast Sides")});
    if (!parent || parent->isEmpty())
        return;
    const QString folderName = SafeName::component(
        QStringList{project.title, day.name, QStringLiteral("Cast Sides")}.join(QStringLiteral(" - ")),
        QStringLiteral("Cast Sides"));
    const auto folder = SafeName::inside(*parent, folderName);
    if (!folder) {
        setError(Pdf::writeFailure());
        return;
    }
    runExport(folderName, [project, day, cast, folder = *folder]() -> ExportOutcome {
        return writeCastSides(project, day, cast, folder);
    });
}
