#include "widgets/symbols.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QThread>

// The symbols are compiled into the static UI library; without this their resource object could be
// dropped by the linker, as nothing else refers to it.
static void initSymbolResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(symbols);
        return true;
    }();
    Q_UNUSED(done);
}

using namespace Qt::StringLiterals;

namespace Symbols {

namespace {

QString path(const QString &name)
{
    initSymbolResources();
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

// Draws a symbol in a named colour looked up in the application palette at paint time. The last
// few pictures are kept by size and colour, so repainting costs no SVG rendering until the
// appearance or the size changes. `capped`: never larger than `size`.
class ThemedEngine final : public QIconEngine {
public:
    ThemedEngine(const QString &name, Palette::Color color, int size, bool capped)
        : m_name(name)
        , m_color(color)
        , m_size(size)
        , m_capped(capped)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, ratio));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QColor color = Palette::of(m_color, QGuiApplication::palette());
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.35);
        const int side = qMax(1, shownSide(size));
        const QString key = u"%1/%2/%3"_s.arg(side).arg(scale).arg(color.rgba());
        if (const auto cached = m_cache.constFind(key); cached != m_cache.cend())
            return *cached;
        if (m_cache.size() > 8)
            m_cache.clear();
        const QPixmap drawn = Symbols::pixmap(m_name, color, side, scale);
        m_cache.insert(key, drawn);
        return drawn;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int shown = shownSide(size);
        return {shown, shown};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(m_size, m_size)}; }
    QString key() const override { return u"inkwarden.themed"_s; }
    QString iconName() override { return m_name; }
    QIconEngine *clone() const override { return new ThemedEngine(m_name, m_color, m_size, m_capped); }

private:
    int shownSide(const QSize &size) const
    {
        const int asked = qMin(size.width(), size.height());
        return m_capped ? qMin(asked, m_size) : asked;
    }

    QString m_name;
    Palette::Color m_color;
    int m_size;
    bool m_capped;
    QHash<QString, QPixmap> m_cache;
};

} // namespace

bool exists(const QString &name)
{
    return QFile::exists(path(name));
}

QPixmap pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio)
{
    // Views ask for their symbols on every paint: each look is read and rendered once. The cache
    // belongs to the thread that may hold pixmaps.
    const QCoreApplication *app = QCoreApplication::instance();
    const bool cached = app && QThread::currentThread() == app->thread();
    const QString key = u"inkwarden.symbol/%1/%2/%3/%4"_s.arg(name).arg(color.rgba()).arg(size).arg(devicePixelRatio);
    if (QPixmap found; cached && QPixmapCache::find(key, &found))
        return found;
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(color.alphaF());
    renderer.render(&painter);
    painter.end();
    result.setDevicePixelRatio(devicePixelRatio);
    if (cached)
        QPixmapCache::insert(key, result);
    return result;
}

QIcon icon(const QString &name, const QColor &color, int size)
{
    QIcon result;
    result.addPixmap(pixmap(name, color, size, 1.0));
    result.addPixmap(pixmap(name, color, size, 2.0));
    return result;
}

QIcon themed(const QString &name, Palette::Color color, int size)
{
    return QIcon(new ThemedEngine(name, color, size, false));
}

QIcon themedAtSize(const QString &name, Palette::Color color, int size)
{
    return QIcon(new ThemedEngine(name, color, size, true));
}

} // namespace Symbols
