// Scene chips: "%02d" on a rail-coloured capsule, the scene's title as the tip, all painted by one row.
#include "widgets/scenechips.h"

#include "library/palette.h"
#include "widgets/studiowidgets.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int spacing = 6;
// Between the chips and the bar under them.
constexpr int barGap = 4;
constexpr int paddingX = 8;
constexpr int paddingY = 5;

QFont chipFont() { return StudioWidgets::monospacedFont(10, QFont::DemiBold); }
QString chipText(const ScriptScene &scene) { return QString::asprintf("%02d", scene.number); }

// The chips' widths: the numbers are set in a monospaced font, so a chip's width follows from its
// number of digits, measured once for each.
class ChipWidths {
public:
    explicit ChipWidths(const QFont &font) : m_metrics(font) {}
    int of(const QString &text)
    {
        auto width = m_widths.constFind(text.size());
        if (width == m_widths.constEnd())
            width = m_widths.insert(text.size(), m_metrics.horizontalAdvance(text) + 2 * paddingX);
        return *width;
    }

private:
    QFontMetrics m_metrics;
    QHash<qsizetype, int> m_widths;
};

// One chip to accessibility: a button named after its scene that opens it.
class ChipAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ChipAccessible(SceneChips *row, qsizetype chip)
        : m_row(row)
        , m_chip(chip)
    {
    }

    bool isValid() const override { return m_row && m_chip < m_row->scenes().size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_row ? m_row->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_row); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const ScriptScene &scene = m_row->scenes().at(m_chip);
        if (kind == QAccessible::Name)
            return u"Scene %1"_s.arg(scene.number);
        if (kind == QAccessible::Description)
            return scene.title;
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect box = m_row->chipRect(m_chip);
        return QRect(m_row->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        if (!isValid())
            return state;
        state.focused = m_row->hasFocus() && m_row->currentChip() == m_chip;
        state.offscreen = !m_row->rect().intersects(m_row->chipRect(m_chip));
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            m_row->open(m_chip);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<SceneChips> m_row;
    qsizetype m_chip;
};

} // namespace

// The row to accessibility: a list of its chips, made as they are asked for.
class SceneChipsAccessible : public QAccessibleWidget {
public:
    explicit SceneChipsAccessible(SceneChips *row)
        : QAccessibleWidget(row, QAccessible::List)
    {
    }
    ~SceneChipsAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(row()->scenes().size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto found = m_children.constFind(index);
        if (found == m_children.constEnd())
            found = m_children.insert(index, QAccessible::registerAccessibleInterface(new ChipAccessible(row(), index)));
        return QAccessible::accessibleInterface(*found);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return int(it.key());
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const qsizetype chip = row()->chipAt(row()->mapFromGlobal(QPoint(x, y)));
        return chip < 0 ? nullptr : child(int(chip));
    }
    QAccessibleInterface *focusChild() const override
    {
        return row()->hasFocus() ? child(int(row()->currentChip())) : nullptr;
    }

private:
    SceneChips *row() const { return static_cast<SceneChips *>(widget()); }
    mutable QHash<qsizetype, QAccessible::Id> m_children;
};

namespace {

QAccessibleInterface *chipsAccessible(const QString &className, QObject *object)
{
    if (className == u"SceneChips"_s && object && object->isWidgetType())
        return new SceneChipsAccessible(static_cast<SceneChips *>(object));
    return nullptr;
}

} // namespace

namespace {

// The row's scroll bar. A wheel over it goes to the row, which moves by a sideways notch and hands an
// upright one to the list around it, as over the chips themselves.
class ChipsBar : public QScrollBar {
public:
    explicit ChipsBar(QWidget *parent)
        : QScrollBar(Qt::Horizontal, parent)
    {
        // Clicked, not a Tab stop: the row itself takes the keyboard.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        QWidget *row = parentWidget();
        QWheelEvent handed(mapTo(row, event->position()), event->globalPosition(), event->pixelDelta(),
                           event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                           event->inverted(), event->source());
        QCoreApplication::sendEvent(row, &handed);
        // Left unaccepted, a turn the row does not take goes on to the list around it.
        event->setAccepted(handed.isAccepted());
    }
};

} // namespace

SceneChips::SceneChips(const QList<ScriptScene> &scenes, std::function<void(const ScriptScene &)> open,
                       QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
{
    m_bar = new ChipsBar(this);
    m_bar->hide();
    connect(m_bar, &QScrollBar::valueChanged, this, &SceneChips::scrollTo);
    static const bool installed = [] {
        QAccessible::installFactory(chipsAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // the pointing hand only over a chip
    setFont(chipFont());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setScenes(scenes);
}

QSize SceneChips::sizeHint() const
{
    // The row scrolls sideways, so it asks for no width of its own: the card decides.
    return {0, heightForWidth(width())};
}

int SceneChips::heightForWidth(int width) const
{
    // Without chips the row takes no room.
    if (m_scenes.isEmpty())
        return 0;
    return m_chipHeight + (contentWidth() > width ? barGap + m_bar->sizeHint().height() : 0);
}

QSize SceneChips::minimumSizeHint() const
{
    return sizeHint();
}

void SceneChips::setScenes(const QList<ScriptScene> &scenes)
{
    m_scenes = scenes;
    m_texts.clear();
    m_starts.clear();
    m_widths.clear();
    m_texts.reserve(scenes.size());
    m_starts.reserve(scenes.size());
    m_widths.reserve(scenes.size());
    ChipWidths widths(font());
    int x = 0;
    for (const ScriptScene &scene : scenes) {
        const QString text = chipText(scene);
        const int width = widths.of(text);
        m_texts.append(text);
        m_starts.append(x);
        m_widths.append(width);
        x += width + spacing;
    }
    m_chipHeight = fontMetrics().height() + 2 * paddingY;
    m_offset = 0;
    m_current = 0;
    m_pressed = -1;
    fitBar();
    updateGeometry();
    update();
}

void SceneChips::fitBar()
{
    const bool overflows = contentWidth() > width();
    {
        const QSignalBlocker quiet(m_bar);
        m_bar->setRange(0, std::max(0, contentWidth() - width()));
        m_bar->setPageStep(std::max(1, width()));
        m_bar->setSingleStep(m_widths.isEmpty() ? 20 : m_widths.constFirst() + spacing);
        m_bar->setValue(m_offset);
    }
    m_bar->setGeometry(0, m_chipHeight + barGap, width(), m_bar->sizeHint().height());
    const bool shown = overflows && !m_scenes.isEmpty();
    if (m_bar->isVisibleTo(this) != shown) {
        m_bar->setVisible(shown);
        // Taller or shorter by the bar: the card lays itself out again.
        updateGeometry();
    }
}

bool SceneChips::overflows(const QList<ScriptScene> &scenes, int width)
{
    ChipWidths widths(chipFont());
    qint64 total = 0;
    for (const ScriptScene &scene : scenes) {
        total += widths.of(chipText(scene)) + (total > 0 ? spacing : 0);
        if (total > width)
            return true;
    }
    return false;
}

int SceneChips::notchStep() const
{
    const int chip = m_widths.isEmpty() ? 0 : m_widths.constFirst() + spacing;
    return std::max(std::max(1, chip), width() - chip);
}

QStringList SceneChips::chipTexts() const
{
    return m_texts;
}

QRect SceneChips::chipRect(qsizetype chip) const
{
    if (chip < 0 || chip >= m_starts.size())
        return {};
    return QRect(m_starts.at(chip) - m_offset, 0, m_widths.at(chip), m_chipHeight);
}

qsizetype SceneChips::chipAt(const QPoint &point) const
{
    if (point.y() < 0 || point.y() >= m_chipHeight)
        return -1;
    const int x = point.x() + m_offset;
    // The last chip starting at or before the point.
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), x);
    if (after == m_starts.cbegin())
        return -1;
    const qsizetype chip = after - m_starts.cbegin() - 1;
    return x < m_starts.at(chip) + m_widths.at(chip) ? chip : -1;
}

int SceneChips::contentWidth() const
{
    return m_starts.isEmpty() ? 0 : m_starts.constLast() + m_widths.constLast();
}

void SceneChips::scrollTo(int offset)
{
    offset = std::clamp(offset, 0, std::max(0, contentWidth() - width()));
    if (offset == m_offset)
        return;
    m_offset = offset;
    {
        const QSignalBlocker quiet(m_bar);
        m_bar->setValue(offset);
    }
    update();
}

void SceneChips::setCurrentChip(qsizetype chip)
{
    if (chip < 0 || chip >= m_scenes.size())
        return;
    const QRect box = chipRect(chip);
    if (box.left() < 0)
        scrollTo(m_starts.at(chip));
    else if (box.right() >= width())
        scrollTo(m_starts.at(chip) + m_widths.at(chip) - width());
    if (chip == m_current)
        return;
    m_current = chip;
    update();
    announceCurrent();
}

void SceneChips::announceCurrent()
{
    if (!hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(int(m_current));
    QAccessible::updateAccessibility(&focus);
}

void SceneChips::open(qsizetype chip)
{
    if (chip >= 0 && chip < m_scenes.size())
        m_open(m_scenes.at(chip));
}

bool SceneChips::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const qsizetype chip = chipAt(help->pos());
        if (chip < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), m_scenes.at(chip).title, this, chipRect(chip));
        }
        return true;
    }
    return QWidget::event(event);
}

bool SceneChips::focusNextPrevChild(bool next)
{
    // Tab walks the chips before it leaves the row.
    const qsizetype chip = m_current + (next ? 1 : -1);
    if (hasFocus() && chip >= 0 && chip < m_scenes.size()) {
        setCurrentChip(chip);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void SceneChips::paintEvent(QPaintEvent *event)
{
    if (m_scenes.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor rail = Palette::of(Palette::Color::rail, palette());
    const QColor ink = Palette::of(Palette::Color::text, palette());
    const qreal radius = m_chipHeight / 2.0;
    const QRect exposed = event->rect();
    // Only the chips that meet the exposed area, from the last one starting before it.
    auto first = std::upper_bound(m_starts.cbegin(), m_starts.cend(), exposed.left() + m_offset);
    qsizetype chip = std::max<qsizetype>(0, first - m_starts.cbegin() - 1);
    for (; chip < m_scenes.size(); ++chip) {
        const QRect box = chipRect(chip);
        if (box.left() > exposed.right())
            break;
        if (box.right() < exposed.left())
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(chip == m_pressed ? rail.darker(115) : rail);
        painter.drawRoundedRect(QRectF(box), radius, radius);
        painter.setPen(ink);
        painter.drawText(box, Qt::AlignCenter, m_texts.at(chip));
        if (chip == m_current && hasFocus())
            StudioWidgets::paintFocusRing(painter, QRectF(box), radius, palette());
    }
}

void SceneChips::mousePressEvent(QMouseEvent *event)
{
    const qsizetype chip = event->button() == Qt::LeftButton ? chipAt(event->position().toPoint()) : -1;
    if (chip < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = chip;
    setCurrentChip(chip);
    update(chipRect(chip));
}

void SceneChips::mouseMoveEvent(QMouseEvent *event)
{
    const bool overChip = chipAt(event->position().toPoint()) >= 0;
    if (overChip != (cursor().shape() == Qt::PointingHandCursor)) {
        if (overChip)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void SceneChips::mouseReleaseEvent(QMouseEvent *event)
{
    const qsizetype pressed = m_pressed;
    if (pressed < 0 || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = -1;
    update(chipRect(pressed));
    // As a button: only a release over the chip pressed opens it.
    if (chipAt(event->position().toPoint()) == pressed)
        open(pressed);
}

void SceneChips::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (plain ? event->key() : 0) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            open(m_current);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // As the buttons the chips were: the arrows step as Tab and Shift+Tab do.
        focusNextPrevChild((event->key() == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SceneChips::wheelEvent(QWheelEvent *event)
{
    // A sideways wheel scrolls the row; an upright one is the list's around it.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    if (std::abs(angle.x()) <= std::abs(angle.y()) && std::abs(pixels.x()) <= std::abs(pixels.y())) {
        event->ignore();
        return;
    }
    // A notch of a wheel moves a row's width of chips; a touchpad's pixels move as many pixels.
    const int step = !pixels.isNull() ? pixels.x() : int(std::lround(angle.x() / 120.0 * notchStep()));
    const int before = m_offset;
    scrollTo(m_offset - step);
    if (m_offset == before)
        event->ignore();
    else
        event->accept();
}

void SceneChips::focusInEvent(QFocusEvent *event)
{
    // Tab enters at the first chip, Shift+Tab at the last; a click makes its own chip current.
    if (event->reason() == Qt::TabFocusReason)
        setCurrentChip(0);
    else if (event->reason() == Qt::BacktabFocusReason)
        setCurrentChip(m_scenes.size() - 1);
    // Otherwise (a click) the row stays where it is: the press that follows finds its chip there.
    update(chipRect(m_current));
    announceCurrent();
    QWidget::focusInEvent(event);
}

void SceneChips::focusOutEvent(QFocusEvent *event)
{
    update(chipRect(m_current));
    QWidget::focusOutEvent(event);
}

void SceneChips::resizeEvent(QResizeEvent *event)
{
    scrollTo(m_offset);
    fitBar();
    QWidget::resizeEvent(event);
}
