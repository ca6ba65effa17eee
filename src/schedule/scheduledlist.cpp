// The shown day's scheduled scenes.
#include "schedule/scheduledlist.h"

#include "schedule/scenedrag.h"
#include "schedule/scheduledrow.h"
#include "schedule/shootscheduleview.h"
#include "widgets/studiowidgets.h"

#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

namespace {

// A text shorter than the room by this much is one line however a label measures it.
constexpr int oneLineSlack = 2;

// Whether the text holds only Latin letters and common punctuation, which the label's own font carries,
// so that a line of it is as tall as any other: letters another font supplies may stand taller.
bool inOwnFont(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x0250 || (c.unicode() >= 0x2000 && c.unicode() < 0x2070);
    });
}

// Widths of texts wider than this share of their room are measured whole: kerning may widen a
// text a little beyond the sum of its letters.
constexpr qreal estimateShare = 0.95;

// The end of the day's list: scenes dropped here go to the end of the day.
class EndZone : public QWidget {
public:
    explicit EndZone(QWidget *parent)
        : QWidget(parent)
    {
        setMinimumHeight(40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        fillCard(painter, QRectF(rect()), ScheduledRow::radius, Palette::of(Palette::Color::rail, palette()));
    }
};

} // namespace

ScheduledList::ScheduledList(ShootScheduleView &view, QScrollArea *scroll, QWidget *parent)
    : LazyColumn(scroll, parent)
    , m_view(view)
{
    setObjectName(u"scheduledList"_s);
    m_endZone = new EndZone(this);
    auto *zoneRow = new QVBoxLayout(m_endZone);
    m_endZoneLabel = new Label(QString(), Palette::Color::muted, m_endZone);
    m_endZoneLabel->setFont(systemFont(11));
    m_endZoneLabel->setAlignment(Qt::AlignCenter);
    zoneRow->addWidget(m_endZoneLabel);
    new SceneDrag::Target(
        m_endZone, [this](const QStringList &texts) { return m_view.wouldTake(texts, std::nullopt); },
        [this](const QStringList &texts) {
            const QUuid day = m_day.id;
            return m_view.drop(texts, day, std::nullopt);
        });

    m_measuredRow = new ScheduledRow(view, this);
    m_measuredRow->hide();
    for (auto [measure, like] : {std::pair{&m_label, m_measuredRow->m_label}, std::pair{&m_detail, m_measuredRow->m_cast},
                                 std::pair{&m_revision, m_measuredRow->m_revision}}) {
        measure->label = new Label(QString(), Palette::Color::text, this);
        measure->label->setFont(like->font());
        measure->label->setWordWrap(true);
        measure->label->hide();
        const QFontMetricsF metrics(like->font());
        for (int letter = 0; letter < 256; ++letter)
            measure->advances[letter] = float(metrics.horizontalAdvance(QChar(letter)));
    }
}

void ScheduledList::setDay(const ShootDay &day, const QList<ShootScene> &scenes, const QList<ShootDay> &otherDays)
{
    m_day = day;
    m_scenes = scenes;
    m_otherDays = otherDays;
    m_lines.clear();
    m_lines.reserve(scenes.size());
    for (const ShootScene &scene : scenes)
        m_lines.append(ShootSchedule::rowLines(scene, day));
    const QString zone = ShootSchedule::endZoneText(scenes);
    if (m_endZoneLabel->text() != zone)
        m_endZoneLabel->setText(zone);
    layOut();
}

QStringList ScheduledList::labels() const
{
    QStringList labels;
    labels.reserve(m_lines.size());
    for (const ShootSchedule::RowLines &lines : m_lines)
        labels << lines.label;
    return labels;
}

QList<ScheduledRow *> ScheduledList::shownRows() const
{
    QList<ScheduledRow *> rows;
    for (QWidget *widget : shownWidgets())
        rows.append(static_cast<ScheduledRow *>(widget));
    return rows;
}

ScheduledRow *ScheduledList::reveal(const QUuid &sceneID)
{
    return static_cast<ScheduledRow *>(LazyColumn::reveal(0, sceneID));
}

QString ScheduledList::endZoneText() const
{
    return m_endZoneLabel->text();
}

QWidget *ScheduledList::makeWidget(int)
{
    return new ScheduledRow(m_view, this);
}

void ScheduledList::fillWidget(QWidget *widget, qsizetype row)
{
    static_cast<ScheduledRow *>(widget)->setScene(m_scenes.at(row), m_lines.at(row), int(row), m_day, m_otherDays);
}

void ScheduledList::widthChanged()
{
    layOut();
}

void ScheduledList::measure(int width)
{
    m_measuredWidth = width;
    m_heights.clear();
    // The room the texts have once the row's margins, its handle and its actions are taken off.
    ShootScene scene;
    scene.scene = ScriptScene();
    ShootSchedule::RowLines lines;
    lines.label = u"x"_s;
    lines.live = true;
    m_measuredRow->setScene(scene, lines, 0, m_day, m_otherDays);
    m_measuredRow->resize(width, measuredHeight(m_measuredRow, width));
    m_measuredRow->layout()->activate();
    m_measuredRow->layout()->setGeometry(m_measuredRow->rect());
    m_room = m_measuredRow->m_label->width();
    for (Measure *measure : {&m_label, &m_detail, &m_revision}) {
        measure->label->setText(u"x"_s);
        measure->line = measure->label->heightForWidth(m_room);
    }
}

int ScheduledList::textHeight(Measure &measure, const QString &text, bool shown) const
{
    if (!shown)
        return 0;
    if (!text.isEmpty() && inOwnFont(text)) {
        // Most texts are far shorter than their room, which the sum of their letters tells at once.
        qreal estimate = 0;
        bool latin1 = true;
        for (QChar letter : text) {
            if (letter.unicode() > 0xff) {
                latin1 = false;
                break;
            }
            estimate += measure.advances[letter.unicode()];
        }
        if (latin1 && estimate <= (m_room - oneLineSlack) * estimateShare)
            return measure.line;
        if (QFontMetrics(measure.label->font()).horizontalAdvance(text) <= m_room - oneLineSlack)
            return measure.line;
    }
    measure.label->setText(text);
    return measure.label->heightForWidth(m_room);
}

int ScheduledList::rowHeight(qsizetype row)
{
    // A row's height follows the heights of its lines alone: measured once for each such set.
    const ShootSchedule::RowLines &lines = m_lines.at(row);
    const QList<int> key{
        textHeight(m_label, lines.label, true),
        textHeight(m_detail, lines.cast, !lines.cast.isEmpty()),
        textHeight(m_detail, lines.shots, !lines.shots.isEmpty()),
        textHeight(m_detail, lines.warnings, !lines.warnings.isEmpty()),
        textHeight(m_revision, lines.revision.value_or(QString()), lines.revision.has_value()),
        lines.live ? 1 : 0,
    };
    if (const auto found = m_heights.constFind(key); found != m_heights.constEnd())
        return *found;
    m_measuredRow->setScene(m_scenes.at(row), lines, int(row), m_day, m_otherDays);
    const int height = measuredHeight(m_measuredRow, m_measuredWidth);
    m_heights.insert(key, height);
    return height;
}

void ScheduledList::layOut()
{
    const int cardWidth = std::max(0, width() - 2 * margin);
    const int measuredWidth = std::max(0, measureWidth() - 2 * margin);
    if (measuredWidth != m_measuredWidth)
        measure(measuredWidth);

    QList<Row> rows;
    rows.reserve(m_scenes.size());
    m_cards.clear();
    m_cards.reserve(m_scenes.size());
    QHash<QUuid, int> repeats;  // of each scene so far
    int y = margin;
    for (qsizetype i = 0; i < m_scenes.size(); ++i) {
        const QUuid &id = m_scenes.at(i).id;
        const int repeat = repeats[id]++;
        const QUuid key = repeat == 0 ? id : QUuid::createUuidV5(id, QString::number(repeat));
        const QRect box(margin, y, cardWidth, rowHeight(i));
        rows.append(Row{box, 0, key, true});
        m_cards.append(box);
        y += box.height() + spacing;
    }
    const int zoneHeight = m_endZone->sizeHint().height();
    m_endZone->setGeometry(margin, y, cardWidth, zoneHeight);
    setRows(std::move(rows), y + zoneHeight + margin);
    update();
}

void ScheduledList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintCards(painter, event->rect(), m_cards, 0, -1, 0, ScheduledRow::radius);
}
