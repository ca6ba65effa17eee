#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>

// A file system of its own, a few KiB large, for the cases a full disk brings: mounted as a small
// tmpfs when this process may mount one (root), unmounted when the test ends.
class SmallDisk {
public:
    explicit SmallDisk(int kibibytes)
    {
        if (m_dir.isValid()) {
            const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
            m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                                options.constData())
                == 0;
        }
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes every free byte with a filler file; the disk is full afterwards.
    void fill()
    {
        QFile filler(m_dir.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(512, '\0');
        while (filler.write(block) == block.size()) {
        }
    }
    // Gives the filler's bytes back.
    void release() { QFile::remove(m_dir.filePath(QStringLiteral("filler"))); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
