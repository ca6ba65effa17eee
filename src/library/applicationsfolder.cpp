#include "library/applicationsfolder.h"

#include "exchange/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryFile>

namespace {

bool isUnder(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// A copy on removable media (a USB stick, a mounted image) is left where it is.
bool onRemovableMedia(const QString &path)
{
    return path.startsWith(QLatin1String("/media/")) || path.startsWith(QLatin1String("/run/media/"));
}

} // namespace

ApplicationsFolder::Environment ApplicationsFolder::systemEnvironment(QSettings *settings)
{
    Environment environment;
    environment.home = QDir::homePath();
    environment.appImage = qEnvironmentVariable("APPIMAGE");
    environment.settings = settings;
    environment.moveToTrash = [](const QString &path) { return Trash::move(path).has_value(); };
    environment.launch = [](const QString &program) {
        return QProcess::startDetached(program, QStringList());
    };
    return environment;
}

ApplicationsFolder::ApplicationsFolder(Environment environment)
    : m_environment(std::move(environment))
{
}

ApplicationsFolder::Outcome ApplicationsFolder::offerMoveIfNeeded()
{
    // Set before anything else, so that whatever happens below no second offer is made.
    if (m_offered)
        return Outcome::alreadyOffered;
    m_offered = true;

    const Environment &env = m_environment;
    if (env.appImage.isEmpty())
        return Outcome::notAnAppImage;
    const QString current = QFileInfo(env.appImage).canonicalFilePath();
    if (current.isEmpty() || !QFileInfo(current).isFile())
        return Outcome::notAnAppImage;

    const QString applications = env.home + QStringLiteral("/Applications");
    const QString canonicalApplications = QFileInfo(applications).canonicalFilePath();
    if (isUnder(current, applications) || isUnder(current, canonicalApplications))
        return Outcome::installed;

    if (env.settings && env.settings->value(QLatin1String(declinedKey)).toBool())
        return Outcome::declined;

    const Answer answer = env.ask ? env.ask() : Answer{};
    if (answer.dontAskAgain && env.settings)
        env.settings->setValue(QLatin1String(declinedKey), true);
    if (!answer.move)
        return Outcome::notNow;

    const QString destination = applications + QLatin1Char('/') + QFileInfo(current).fileName();
    if (!copyIntoPlace(current, destination)) {
        if (env.showFailure)
            env.showFailure();
        return Outcome::failed;
    }

    if (!onRemovableMedia(current) && env.moveToTrash)
        env.moveToTrash(current); // the new copy is in place; a copy left behind does no harm

    if (env.beforeRelaunch)
        env.beforeRelaunch();
    if (!env.launch || !env.launch(destination))
        return Outcome::launchFailed;
    if (env.quit)
        env.quit();
    return Outcome::relaunched;
}

// Copies under a temporary name beside the destination first, so that a failed copy never costs the
// user the copy they had, then moves an item already there to the trash and renames the new one in.
bool ApplicationsFolder::copyIntoPlace(const QString &source, const QString &destination)
{
    const QFileInfo target(destination);
    if (!QDir().mkpath(target.absolutePath()))
        return false;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                             + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return false;
    QByteArray buffer;
    while (!in.atEnd()) {
        buffer = in.read(1 << 20);
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (temporary.write(buffer) != buffer.size())
            return false;
    }
    if (!temporary.flush())
        return false;
    temporary.setPermissions(in.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner
                             | QFileDevice::WriteOwner);
    temporary.close();

    if (target.exists() || target.isSymLink()) {
        if (!m_environment.moveToTrash || !m_environment.moveToTrash(destination))
            return false;
    }
    temporary.setAutoRemove(false);
    const QString temporaryName = temporary.fileName();
    if (!QFile::rename(temporaryName, destination)) {
        QFile::remove(temporaryName);
        return false;
    }
    return true;
}
