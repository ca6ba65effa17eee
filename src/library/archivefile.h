// The library archive's file: written whole or not at all, copied from the one before, kept when unreadable.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSaveFile;

// File operations of the library archive: every write replaces the file whole or not at all, and
// an archive that cannot be read is kept, never overwritten.
namespace ArchiveFile {

// Creates the folder (with missing parents), writes the bytes to a temporary file beside the
// target and renames it into place. Returns the reason for a failure, or nothing on success.
std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes);
// The reason a write gives when it was stopped.
const QString &stopped();
// The reason a commit gives when the file was found written by someone else, and left as it was.
const QString &writtenMeanwhile();

// Which file is at a path and as what it was last written: another program writing it, or putting
// another file at its name, changes the stamp. Links are followed, as the archive is written.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};
// The stamp of what is at the path now; one that does not exist when nothing is there.
FileStamp stampAt(const QString &path);
// Whether a file is at the path now that is not the one stamped: one put there or written since.
// A file that has gone since is no one's newer work.
bool changedSince(const FileStamp &stamp, const QString &path);
// A name beside the archive, not taken yet, for a copy of the library this run keeps apart from it
// ("Library (conflicting copy).json", then numbered).
QString conflictingCopyPath(const QString &path);

// An archive written or read before, held open so that the next one can copy its unchanged bytes.
// The open file stays readable when another replaces it, so it is trusted only while the path still
// leads to it and nothing changed it since it was taken.
class Source {
public:
    Source() = default;
    // The file at the path, opened for reading; an empty source when it cannot be opened.
    static Source open(const QString &path);
    // Takes over the descriptor of the file now at the path (closing it when that is no longer so).
    static Source adopt(int descriptor, const QString &path);
    ~Source();
    Source(Source &&other) noexcept;
    Source &operator=(Source &&other) noexcept;
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    // True while the file is still the one at the path, the same size and untouched since taken.
    bool isCurrent() const;
    // True when the file holds exactly these bytes at that offset; false when it cannot be read.
    bool holds(qint64 offset, QByteArrayView bytes) const;

private:
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 changedSeconds = 0;
        qint64 changedNanoseconds = 0;
        friend bool operator==(const Identity &, const Identity &) = default;
    };
    static std::optional<Identity> identityOf(int descriptor);
    static std::optional<Identity> identityAt(const QString &path);

    int m_descriptor = -1;
    QString m_path;
    Identity m_identity;
};

// A new version of the file, written in pieces to a temporary file beside it and put in its place
// whole, or not at all. Each write reaches the system at once, so that its failure is seen where it
// happens; `stop` is asked between pieces, and once it says so a step fails with `stopped()`.
class Replacement {
public:
    Replacement(QString path, std::function<bool()> stop);
    // Discards the temporary file unless it was committed.
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // Creates the folder and the temporary file: the failure, or nothing.
    std::optional<QString> open();
    // How many bytes were written so far.
    qint64 size() const { return m_size; }
    // Appends the bytes: the failure, or nothing.
    std::optional<QString> append(QByteArrayView bytes);
    // Appends `length` bytes of the source from `offset`, copied by the system without passing
    // through this process. When the source cannot be read whole, `sourceFailed` is true and the new
    // file is as it was before the call; a failure of the new file itself is the `failure`.
    struct Copy {
        std::optional<QString> failure;
        bool sourceFailed = false;
    };
    Copy appendCopy(const Source &source, qint64 offset, qint64 length);
    // Forces the bytes to the disk and puts the file in place of the old one: the failure, or nothing.
    // `mayReplace` is asked last, just before; when it says no, nothing is replaced and the reason
    // is writtenMeanwhile().
    std::optional<QString> commit(const std::function<bool()> &mayReplace = {});
    // After a commit, the stamp of the file now at the path.
    const FileStamp &writtenStamp() const { return m_writtenStamp; }
    // After a commit, the new archive held open for the next write to copy from; an empty source
    // when it could not be held.
    Source takeWritten() { return std::move(m_written); }

private:
    QString failure(const QString &reason) const;
    std::optional<QString> writeAll(const char *data, qint64 size);
    // Moves the end of the new file back to `size`, after a copy that could not finish.
    bool truncate(qint64 size);
    // Has the disk start on each full piece as soon as it is written, so that the write goes on
    // while the rest of the file is encoded and copied, and the commit's fsync waits only for the end.
    void startWriteback();

    QString m_path;
    std::function<bool()> m_stop;
    std::unique_ptr<QSaveFile> m_file;
    qint64 m_size = 0;
    qint64 m_writebackFrom = 0;
    Source m_written;
    FileStamp m_writtenStamp;
};

// Removes what writes of the file that never finished left beside it (a kill or a crash between
// writing and renaming): the temporary files of its own name pattern ("Library.json.XXXXXX"), in
// its folder only, that no write is still busy with (untouched for a minute). Returns how many.
int removeStaleTemporaries(const QString &path);

// Copies the file byte for byte to a name beside it that is not taken yet (the extension kept).
// Returns the new path, or nothing when no copy could be made.
std::optional<QString> preserveCopy(const QString &path);

} // namespace ArchiveFile
