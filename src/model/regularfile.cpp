// Opening a file the user chose, only when it is a regular file.
#include "model/regularfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

std::optional<Failure> open(QFile &file)
{
    // Not blocking, so that a pipe without a writer opens at once and can be told apart; the
    // kind is read from what was opened, so nothing can be swapped in after the check.
    const QByteArray name = QFile::encodeName(file.fileName());
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error != ENOENT)
            return Failure{qt_error_string(error)};
        // Said plainly: a link whose file was moved or deleted is the usual way to get here.
        struct stat link {};
        const bool dangling = ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        return Failure{dangling ? QStringLiteral("it is a link to a file that is missing") : QStringLiteral("it is missing")};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return Failure{qt_error_string(error)};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        if (S_ISDIR(status.st_mode))
            return Failure{QStringLiteral("it is a folder, not a file"), true};
        if (S_ISFIFO(status.st_mode))
            return Failure{QStringLiteral("it is a pipe, not a file"), true};
        if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            return Failure{QStringLiteral("it is a device, not a file"), true};
        return Failure{QStringLiteral("it is not a regular file"), true};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failure{file.errorString()};
    }
    return std::nullopt;
}

} // namespace RegularFile
