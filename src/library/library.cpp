#include "library/library.h"

#include "exchange/exchange.h"
#include "exchange/fdx.h"
#include "library/archivefile.h"
#include "library/archivereader.h"
#include "library/archivewriter.h"
#include "model/regularfile.h"
#include "planning/projectplanning.h"
#include "planning/recordids.h"
#include "revisions/search.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <variant>

namespace {

const QString archiveName = QStringLiteral("Library.json");

QString divertedMessage(const QString &copy)
{
    return QStringLiteral("Another copy of Inkwarden, or another program, saved the library while this window had it "
                          "open. Its changes were kept, and this window\u2019s work is saved beside it as \u201c%1\u201d.")
        .arg(QDir::toNativeSeparators(copy));
}

QString unreadableMessage(const QString &path)
{
    return QStringLiteral("The library could not be opened. Its file has been preserved at ") + path
        + QStringLiteral(".");
}

// No screenplay comes near this: a 1,500-page script is under 3 MB. Larger files are refused
// before they are read, so that one stray choice cannot take the memory and the afternoon.
constexpr qint64 largestImport = 50 * 1024 * 1024;

// Text files are UTF-8; UTF-16 only when a byte-order mark says so. Anything else would import
// as unreadable characters, so it is refused; so is text with NUL characters, which is what
// UTF-16 without a byte-order mark looks like when read as UTF-8.
std::optional<QString> decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text.contains(QChar(0)) ? std::nullopt : std::optional<QString>(text);
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    const bool bigEndian = bytes.startsWith("\xFE\xFF");
    if (!littleEndian && !bigEndian)
        return std::nullopt;
    QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    text = utf16.decode(bytes.mid(2));
    if (utf16.hasError() || text.contains(QChar(0)))
        return std::nullopt;
    return text;
}

// One chosen file turned into a project, or the message that says why not.
std::variant<Draft, QString> readImport(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    QFile file(path);
    if (const std::optional<RegularFile::Failure> failure = RegularFile::open(file))
        return QStringLiteral("The file “%1” could not be opened: %2.").arg(name, failure->reason);
    if (file.size() > largestImport)
        return QStringLiteral("The file “%1” is not imported: at %2 MB it is far larger than any screenplay.")
            .arg(name)
            .arg(file.size() / (1024 * 1024));
    // In pieces, so that a file that grows while it is read stops at the limit too.
    QByteArray bytes;
    while (!file.atEnd() && file.error() == QFileDevice::NoError && bytes.size() <= largestImport) {
        const QByteArray piece = file.read(1024 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > largestImport)
        return QStringLiteral("The file “%1” is not imported: it is far larger than any screenplay.").arg(name);
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("The file “%1” could not be read: %2.").arg(name, file.errorString());

    const QString title = info.completeBaseName();
    const QString extension = info.suffix().toLower();
    if (extension == QLatin1String("fdx")) {
        FDX::ReadResult result = FDX::read(bytes, title);
        if (!result.draft)
            return QStringLiteral("The file “%1” could not be imported: %2").arg(name, result.error);
        return *result.draft;
    }
    if (extension == QLatin1String("inkwarden")) {
        try {
            Draft draft = Json::decode<Draft>(bytes);
            draft.id = QUuid::createUuid();
            RecordIDs::makeUnique(draft);
            return draft;
        } catch (const Json::Error &error) {
            return QStringLiteral("The file “%1” is not a readable Inkwarden project: %2.").arg(name, error.message());
        }
    }
    const std::optional<QString> text = decodeText(bytes);
    if (!text)
        return QStringLiteral("The file “%1” could not be imported: its text is neither UTF-8 nor UTF-16 with a "
                              "byte-order mark.")
            .arg(name);
    return Exchange::readText(*text, title);
}

} // namespace

struct Library::Reader {
    std::mutex mutex;
    QList<Draft> read;               // handed over, not yet taken into the store
    std::optional<Reading> finished;  // the reading's end, once it came
    std::atomic_bool stop = false;
    std::thread thread;
};

Library::Library(const std::optional<QString> &directory, QObject *parent)
    : Library(read(directory), parent)
{
}

Library::Library(Reading reading, QObject *parent)
    : QObject(parent)
    , m_drafts(std::move(reading.drafts))
    , m_selected(reading.selected)
    , m_error(std::move(reading.error))
    , m_saved(reading.saved)
    , m_url(std::move(reading.path))
    , m_revisions(m_drafts.size(), 0)
    , m_unreadableArchive(reading.unreadable)
    , m_archiveWritten(reading.onDisk)
{
    m_writer = std::make_unique<ArchiveWriter>(
        m_url,
        [this](qint64 request, const std::optional<QString> &failure) {
            // Queued to the store's thread; a store destroyed meanwhile drops the call with itself.
            QMetaObject::invokeMethod(this, [this, request, failure] { finishSave(request, failure); },
                                      Qt::QueuedConnection);
        },
        [this](const QString &copy) {
            QMetaObject::invokeMethod(this, [this, copy] { setError(divertedMessage(copy)); }, Qt::QueuedConnection);
        });
    if (reading.stamp)
        m_writer->expect(*reading.stamp);
    m_pendingSave.setSingleShot(true);
    m_pendingSave.setTimerType(Qt::PreciseTimer);
    m_pendingSave.setInterval(saveDelayMs);
    connect(&m_pendingSave, &QTimer::timeout, this, &Library::save);
    m_selectionSave.setSingleShot(true);
    m_selectionSave.setInterval(selectionSaveDelayMs);
    connect(&m_selectionSave, &QTimer::timeout, this, [this] {
        if (m_selectionUnsaved)
            save();
    });

    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &Library::flush);
    // The projects as read are encoded on the save thread while the user looks around, so that the
    // first save writes at the pace of every later one.
    if (m_archiveWritten && !m_unreadableArchive)
        m_writer->prepare({m_saveRequest, m_drafts, m_revisions, m_selected});
}

Library::~Library()
{
    if (m_reader) {
        m_reader->stop = true;
        m_reader->thread.join();
    }
    // Writes already asked for still finish; their outcomes have no one left to tell.
    m_writer.reset();
}

QString Library::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Inkwarden");
}

Library::Reading Library::read(const std::optional<QString> &directory)
{
    QList<Draft> drafts;
    Reading reading = read(directory, [&drafts](Draft &&draft) { drafts.append(std::move(draft)); });
    if (reading.drafts.isEmpty())
        reading.drafts = std::move(drafts);
    return reading;
}

Library::Reading Library::read(const std::optional<QString> &directory, const std::function<void(Draft &&)> &deliver,
                               const std::function<bool()> &stop)
{
    Reading reading;
    reading.path = QDir(directory ? *directory : defaultFolder()).filePath(archiveName);
    const auto startWithSample = [&] {
        reading.drafts = {Draft::sample()};
        // Stable scene ids before any view reads a project; written only with the next save.
        preparePlanning(reading.drafts.first());
        reading.selected = reading.drafts.first().id;
    };
    // Taken before the file is read: a change while it is read counts as a change since.
    reading.stamp = ArchiveFile::stampAt(reading.path);
    if (!QFileInfo::exists(reading.path)) {
        startWithSample();
        return reading;
    }

    // Each project is ready for use as it is handed on: its ids made unique (a repeated one would
    // edit several records at once) against those before it, its scene ids made stable.
    QSet<QUuid> ids;
    QUuid first;
    const auto prepare = [&](Draft &&draft) {
        RecordIDs::makeUnique(draft);
        while (ids.contains(draft.id))
            draft.id = QUuid::createUuid();
        if (ids.isEmpty())
            first = draft.id;
        ids.insert(draft.id);
        preparePlanning(draft);
        deliver(std::move(draft));
    };
    QUuid selected;
    const ArchiveReader::Outcome outcome = ArchiveReader::read(reading.path, prepare, selected, stop);
    if (outcome == ArchiveReader::Outcome::stopped)
        return reading;
    if (outcome == ArchiveReader::Outcome::read && !ids.isEmpty()) {
        reading.selected = ids.contains(selected) ? selected : first;
        reading.onDisk = true;
        // The archive read whole, so a copy a kill left half-written beside it is of no use.
        ArchiveFile::removeStaleTemporaries(reading.path);
        return reading;
    }

    // The file holds the user's work in a form this run cannot read. Its bytes go aside under a
    // new name first; only then may this run's work be saved in its place. When no copy can be
    // made, the file itself is the only copy and nothing may write over it.
    startWithSample();
    reading.saved = false;
    if (const std::optional<QString> copy = ArchiveFile::preserveCopy(reading.path)) {
        reading.error = unreadableMessage(QDir::toNativeSeparators(*copy));
    } else {
        reading.unreadable = true;
        reading.error = unreadableMessage(QDir::toNativeSeparators(reading.path));
    }
    return reading;
}

Library::Library(InBackground, const std::optional<QString> &directory, QObject *parent)
    : Library(
          [&] {
              Reading nothingYet;
              nothingYet.path = QDir(directory ? *directory : defaultFolder()).filePath(archiveName);
              return nothingYet;
          }(),
          parent)
{
    m_reader = std::make_unique<Reader>();
    Reader *reader = m_reader.get();
    reader->thread = std::thread([this, reader, directory] {
        // Each project is posted to the store's thread as it comes; the store waits for this
        // thread before it goes, so no call outlives it.
        const auto wake = [this] { QMetaObject::invokeMethod(this, &Library::takeRead, Qt::QueuedConnection); };
        Reading reading = read(
            directory,
            [&](Draft &&draft) {
                {
                    const std::lock_guard lock(reader->mutex);
                    reader->read.append(std::move(draft));
                }
                wake();
            },
            [reader] { return reader->stop.load(); });
        {
            const std::lock_guard lock(reader->mutex);
            reader->finished = std::move(reading);
        }
        wake();
    });
}

void Library::takeRead()
{
    if (!m_reader)
        return;
    QList<Draft> read;
    std::optional<Reading> finished;
    {
        const std::lock_guard lock(m_reader->mutex);
        read = std::exchange(m_reader->read, {});
        finished = std::exchange(m_reader->finished, std::nullopt);
    }
    for (Draft &draft : read) {
        m_readIDs.insert(draft.id);
        if (m_drafts.isEmpty())
            m_selected = draft.id;
        m_drafts.append(std::move(draft));
        m_revisions.append(0);
    }
    if (finished)
        finishReading(std::move(*finished));
    else if (!read.isEmpty())
        Q_EMIT changed();
}

void Library::finishReading(Reading reading)
{
    if (m_reader->thread.joinable())
        m_reader->thread.join();
    m_reader.reset();
    if (reading.stamp)
        m_writer->expect(*reading.stamp);
    if (!reading.drafts.isEmpty()) {
        // No archive, or one that did not read to its end: the store is what a whole reading gives,
        // with the projects made or changed in this run kept, so that no edit made while reading
        // is lost. What the file gave untouched goes; the file stays aside.
        QList<Draft> drafts = std::move(reading.drafts);
        QList<quint64> revisions(drafts.size(), 0);
        for (qsizetype i = 0; i < m_drafts.size(); ++i) {
            if (!m_readIDs.contains(m_drafts.at(i).id) || m_revisions.at(i) != 0) {
                drafts.append(m_drafts.at(i));
                revisions.append(m_revisions.at(i));
            }
        }
        const bool kept = std::any_of(drafts.cbegin(), drafts.cend(), [&](const Draft &d) { return d.id == m_selected; });
        if (!kept || !m_chosenWhileReading)
            m_selected = reading.selected;
        m_drafts = std::move(drafts);
        m_revisions = std::move(revisions);
        m_error = std::move(reading.error);
        m_saved = m_saved && reading.saved;
        m_unreadableArchive = reading.unreadable;
        m_cachedAnalysis.reset();
    } else {
        if (!m_chosenWhileReading)
            m_selected = reading.selected;
        m_archiveWritten = reading.onDisk;
    }
    m_readIDs.clear();
    m_chosenWhileReading = false;
    Q_EMIT changed();
    if (std::exchange(m_saveAfterReading, false))
        save();
    else if (m_archiveWritten && !m_unreadableArchive)
        m_writer->prepare({m_saveRequest, m_drafts, m_revisions, m_selected});
}

void Library::awaitReading()
{
    if (!m_reader)
        return;
    m_reader->thread.join();
    // The thread is done; what it handed over is taken here, and its own posted call finds nothing.
    m_reader->thread = std::thread();
    takeRead();
}

qsizetype Library::selectedIndex() const
{
    for (qsizetype i = 0; i < m_drafts.size(); ++i) {
        if (m_drafts.at(i).id == m_selected)
            return i;
    }
    return 0;
}

void Library::setError(const std::optional<QString> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT changed();
}

void Library::setSaved(bool saved)
{
    if (m_saved == saved)
        return;
    m_saved = saved;
    Q_EMIT changed();
}

Draft Library::draft() const
{
    // Before the first project of the archive is read there is none to open.
    if (m_drafts.isEmpty())
        return Draft{};
    return m_drafts.at(selectedIndex());
}

const QString &Library::openSource() const
{
    static const QString none;
    return m_drafts.isEmpty() ? none : m_drafts.at(selectedIndex()).source;
}

ScriptAnalysis Library::analysis() const
{
    const QString &source = openSource();
    if (!m_cachedAnalysis)
        m_cachedAnalysis = ScriptAnalysis(source, Screenplay::lines(source));
    else if (m_cachedAnalysis->source != source)
        // Only the scenes between the first and the last difference are read again.
        m_cachedAnalysis = ScriptAnalysis(source, *m_cachedAnalysis, ScriptAnalysis::KnownEdit{});
    return *m_cachedAnalysis;
}

void Library::shareLines(const QString &source, const QList<ScriptLine> &lines)
{
    if (source != openSource() || (m_cachedAnalysis && m_cachedAnalysis->source == source))
        return;
    m_cachedAnalysis = m_cachedAnalysis ? ScriptAnalysis(source, lines, *m_cachedAnalysis) : ScriptAnalysis(source, lines);
}

QList<TextRange> Library::matches(const QString &query) const
{
    const QString &source = openSource();
    if (m_cachedSearch && m_cachedSearch->query == query && m_cachedSearch->source == source)
        return m_cachedSearch->matches;
    m_cachedSearch = Search{source, query, foldedSource().find(query)};
    return m_cachedSearch->matches;
}

const Screenplay::FoldedText &Library::foldedSource() const
{
    const QString &source = openSource();
    if (m_foldedSource.source() != source)
        m_foldedSource = Screenplay::FoldedText(source);
    return m_foldedSource;
}

void Library::update(const std::function<void(Draft &)> &change)
{
    // The same project that draft() shows: the selection always names a stored project.
    if (!m_drafts.isEmpty())
        apply(selectedIndex(), change);
}

bool Library::update(const QUuid &draftID, const std::function<void(Draft &)> &change)
{
    for (qsizetype i = 0; i < m_drafts.size(); ++i) {
        if (m_drafts.at(i).id == draftID) {
            apply(i, change);
            return true;
        }
    }
    return false;
}

void Library::apply(qsizetype index, const std::function<void(Draft &)> &change)
{
    Draft &draft = m_drafts[index];
    m_revisions[index] = ++m_lastRevision;
    // The copy shares all its data with the project, and what the change leaves alone still shares
    // it afterwards, so the comparison reads only what the change touched.
    const Draft before = draft;
    change(draft);
    const bool wasSaved = m_saved;
    // Every change restarts the pending save, one that changed nothing too: a burst of changes ends
    // in one save after the last, and an unchanged script sent by the editor still saves.
    ++m_saveRequest;
    m_saved = false;
    m_pendingSave.start();
    // The views hear only of what they show: a project that is no longer what it was, or the
    // saved flag turning false.
    if (wasSaved || draft != before)
        Q_EMIT changed();
}

void Library::editScript(const QString &source, const QList<ScriptLine> &lines,
                         const std::optional<ScriptAnalysis::KnownEdit> &edit)
{
    if (m_drafts.isEmpty())
        return;
    const ScriptAnalysis previous = analysis();
    // Built from the analysis before the edit: only the scenes the edit reached are read again.
    ScriptAnalysis next = edit ? ScriptAnalysis(source, lines, previous, *edit) : ScriptAnalysis(source, lines, previous);
    // The editor's own account of its edit places the marks exactly; without it, the span where
    // the texts differ stands in.
    std::optional<ScriptRuns> runs;
    // The texts share their data when the edit was made to the text the store holds: then they are
    // the same without comparing a long script unit by unit.
    if (edit && ((edit->before.constData() == previous.source.constData() && edit->before.size() == previous.source.size())
                 || edit->before == previous.source))
        runs = runsOf(edit->span, edit->keystroke);
    update([&](Draft &draft) {
        replaceScript(draft, source, std::nullopt, true, previous.scenes, next.scenes, runs);
    });
    m_cachedAnalysis = std::move(next);
}

void Library::changeScript(const QString &source, const QList<Screenplay::TextSplice> &runs)
{
    const ScriptAnalysis previous = analysis();
    const QString &current = m_drafts.at(selectedIndex()).source;
    // The analysis reads again the one span that holds every run.
    const ScriptAnalysis::Edit span = spanOf(runs, current.size(), source.size() - current.size());
    ScriptAnalysis next(source, previous, ScriptAnalysis::KnownEdit{current, span});
    update([&](Draft &draft) {
        replaceScript(draft, source, std::nullopt, true, previous.scenes, next.scenes, ScriptRuns{runs, false});
    });
    m_cachedAnalysis = std::move(next);
}

void Library::save()
{
    m_pendingSave.stop();
    if (m_unreadableArchive)
        return;
    if (m_reader) {
        // The archive holds projects not read yet: it is written once they are in the store.
        m_saveAfterReading = true;
        setSaved(false);
        return;
    }
    const qint64 request = ++m_saveRequest;
    setSaved(false);
    // Value copies: the lists share their data until the main thread changes them again.
    m_writer->submit({request, m_drafts, m_revisions, m_selected});
    // The open project's choice goes with it.
    m_selectionUnsaved = false;
    m_selectionSave.stop();
}

void Library::finishSave(qint64 request, const std::optional<QString> &failure)
{
    Q_EMIT archiveWritten(!failure.has_value());
    if (!failure)
        m_archiveWritten = true;
    if (request != m_saveRequest)
        return;
    if (failure)
        setError(*failure);
    else
        setSaved(true);
}

std::optional<qint64> Library::finalRequest()
{
    m_pendingSave.stop();
    if (m_reader) {
        // Nothing changed yet: the file holds all, and the reading stops with the store.
        if (m_saved && !m_selectionUnsaved)
            return std::nullopt;
        // The rest is read first, so that the final save writes every project.
        m_saveAfterReading = false;
        awaitReading();
    }
    if (m_unreadableArchive)
        return std::nullopt;
    // Saved, but the file is gone (its folder deleted while nothing was being edited): this run
    // holds the only copy, so it is written again.
    const bool removed = m_archiveWritten && !QFileInfo::exists(m_url);
    // Saved, but another project was opened since: its choice is written now.
    const bool reopened = m_selectionUnsaved;
    if (m_saved && !removed && !reopened)
        return std::nullopt;
    // A new request: the outcome of the last write no longer stands for what is on the disk.
    if (removed || reopened)
        ++m_saveRequest;
    // The newest request's number: when the write running now holds it, nothing changed since.
    return m_saveRequest;
}

std::optional<QString> Library::finishFinalSave(qint64 request, const std::optional<QString> &failure)
{
    // Whatever an earlier write reports afterwards is older than this one.
    const bool newest = request == m_saveRequest;
    if (newest)
        ++m_saveRequest;
    if (failure) {
        qWarning("Inkwarden could not finish autosaving: %s", qUtf8Printable(*failure));
        setError(*failure);
        return failure;
    }
    m_archiveWritten = true;
    if (newest) {
        m_selectionUnsaved = false;
        m_selectionSave.stop();
        setSaved(true);
    }
    return std::nullopt;
}

std::optional<QString> Library::flush()
{
    const std::optional<qint64> request = finalRequest();
    if (!request)
        return std::nullopt;
    return finishFinalSave(*request, m_writer->writeNow({*request, m_drafts, m_revisions, m_selected}));
}

void Library::flushThen(std::function<void(const std::optional<QString> &)> done)
{
    const std::optional<qint64> request = finalRequest();
    if (!request) {
        if (done)
            done(std::nullopt);
        return;
    }
    m_writer->writeLast({*request, m_drafts, m_revisions, m_selected},
                        [this, number = *request, done = std::move(done)](const std::optional<QString> &failure) {
                            // Queued to the store's thread, as every outcome is.
                            QMetaObject::invokeMethod(
                                this,
                                [this, number, failure, done] {
                                    const std::optional<QString> outcome = finishFinalSave(number, failure);
                                    if (!outcome && !m_saved) {
                                        flushThen(done);  // changed while it was written
                                        return;
                                    }
                                    if (done)
                                        done(outcome);
                                },
                                Qt::QueuedConnection);
                        });
}

std::optional<QString> Library::write(const Archive &archive, const QString &path)
{
    QByteArray bytes;
    try {
        bytes = Json::encode(archive);
    } catch (const Json::Error &error) {
        return QStringLiteral("The library could not be saved: %1.").arg(error.message());
    } catch (const std::exception &error) {
        return QStringLiteral("The library could not be saved: %1.").arg(QString::fromUtf8(error.what()));
    }
    return ArchiveFile::writeAtomically(path, bytes);
}

void Library::select(const QUuid &id)
{
    const bool exists = std::any_of(m_drafts.cbegin(), m_drafts.cend(), [&](const Draft &d) { return d.id == id; });
    if (!exists)
        return;
    // The user's choice stands when the reading ends, also when it was already the open one.
    if (m_reader)
        m_chosenWhileReading = true;
    if (id == m_selected)
        return;
    m_selected = id;
    Q_EMIT changed();
    // The minute runs from the first opening not yet written, so a series of openings ends in one
    // write however long it goes on.
    m_selectionUnsaved = true;
    if (!m_selectionSave.isActive())
        m_selectionSave.start();
}

void Library::add(const Draft &draft)
{
    Draft copy = draft;
    const bool taken = std::any_of(m_drafts.cbegin(), m_drafts.cend(), [&](const Draft &d) { return d.id == copy.id; });
    if (taken)
        copy.id = QUuid::createUuid();
    preparePlanning(copy);
    m_drafts.append(std::move(copy));
    m_revisions.append(++m_lastRevision);
    m_selected = m_drafts.last().id;
    if (m_reader)
        m_chosenWhileReading = true;
    Q_EMIT changed();
    save();
}

bool Library::importDraft()
{
    if (!m_chooser)
        return false;
    const std::optional<QString> path = m_chooser->chooseFileToOpen(
        QStringLiteral("Import Screenplay"),
        {QStringLiteral("fdx"), QStringLiteral("fountain"), QStringLiteral("txt"), QStringLiteral("inkwarden")});
    if (!path || path->isEmpty())
        return false;
    std::variant<Draft, QString> result = readImport(*path);
    if (const QString *failure = std::get_if<QString>(&result)) {
        setError(*failure);
        return false;
    }
    add(std::get<Draft>(result));
    return true;
}
