// The continuity panel: a header with the count, then one card per warning.
#include "production/continuitypanel.h"

#include "library/continuityreport.h"
#include "library/library.h"
#include "library/studiostate.h"
#include "production/productionview.h"
#include "widgets/cardframe.h"
#include "widgets/cardlist.h"
#include "widgets/unavailableview.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace StudioWidgets;
using namespace Qt::StringLiterals;

namespace {

QFont serifFont(qreal points, QFont::Weight weight)
{
    QFont font(u"DejaVu Serif"_s);
    font.setStyleHint(QFont::Serif);
    // The size is used as pixels, cut to a whole number: 22 gives 22 pixels, and 22.7 would as
    // well.
    font.setPixelSize(int(points));
    font.setWeight(weight);
    return font;
}

} // namespace

SeverityBadge::SeverityBadge(ContinuityWarning::Severity severity, QWidget *parent)
    : QWidget(parent)
    , m_severity(severity)
{
    // The font comes first, since the height below is measured from it.
    setFont(monospacedFont(9, QFont::Bold));
    // One width for every severity, so the texts beside the badges start at the same place in each
    // card.
    setFixedWidth(64);
    setFixedHeight(QFontMetrics(font()).height() + 2);
    setAccessibleName(text());
}

QString SeverityBadge::text() const
{
    return ContinuityReport::badge(m_severity);
}

QColor SeverityBadge::color() const
{
    // Info and warning return at once, while critical leaves the switch for the red below. Having
    // no default lets a compiler warn when a severity is added and not handled here.
    switch (m_severity) {
    case ContinuityWarning::Severity::info: return Palette::of(Palette::Color::muted, palette());
    case ContinuityWarning::Severity::warning: return Palette::of(Palette::Color::amber, palette());
    case ContinuityWarning::Severity::critical: break;
    }
    // The desktop's standard red, a little lighter in the dark appearance.
    QColor red = Palette::schemeOf(palette()) == ColorScheme::dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    red.setAlphaF(0.85);
    return red;
}

void SeverityBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(color());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

ContinuityPanel::ContinuityPanel(ProductionView &production, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_production(production)
{
    setObjectName(u"continuity"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *texts = new QVBoxLayout(header);
    texts->setContentsMargins(24, 14, 24, 14);
    texts->setSpacing(4);
    auto *title = new Label(u"Continuity"_s, Palette::Color::text, header);
    title->setFont(serifFont(22, QFont::DemiBold));
    texts->addWidget(title);
    m_header = new Label(QString(), Palette::Color::muted, header);
    m_header->setFont(systemFont(11));
    texts->addWidget(m_header);
    column->addWidget(header);
    column->addWidget(new Rule(Qt::Horizontal, this));

    m_empty = new UnavailableView(u"checkmark.shield"_s, u"Looking clean"_s,
                                  u"Tag links, day budgets, company moves, and unassigned shots appear here."_s, this);
    column->addWidget(m_empty, 1);
    m_list = new CardList(18, 8, this);
    column->addWidget(m_list, 1);
}

// Builds one card and also appends one entry each to m_openButtons and m_rowTexts, so index i in
// both belongs to card i. It has to be called in card order, after render() has cleared both
// lists.
QWidget *ContinuityPanel::buildRow(const ContinuityWarning &warning, const std::optional<ScriptScene> &scene)
{
    auto *card = new CardFrame(Palette::Color::card, 6);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(new SeverityBadge(warning.severity, card), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = new Label(warning.title, Palette::Color::text, card);
    title->setFont(systemFont(13, QFont::DemiBold));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto *detail = new Label(warning.detail, Palette::Color::muted, card);
    detail->setFont(systemFont(11));
    detail->setWordWrap(true);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    QPushButton *open = nullptr;
    if (scene) {
        open = new QPushButton(u"Open"_s, card);
        open->setFont(systemFont(11));
        // The scene is copied into the slot, because the one passed in belongs to a list that ends
        // with render().
        connect(open, &QPushButton::clicked, this, [this, target = *scene] { m_production.openScene(target); });
        row->addWidget(open, 0, Qt::AlignTop);
    }
    // Appended even when null: skipping warnings without a scene would shift the later buttons
    // away from their rows.
    m_openButtons.append(open);
    m_rowTexts.append(ContinuityReport::badge(warning.severity) + u' ' + warning.title);
    return card;
}

// Works out the warnings and a text key for each, updates the header and the visible half, and
// rebuilds the cards only if the keys differ from the last ones.
void ContinuityPanel::render()
{
    Library &library = m_production.state().library();
    // The same list serves the warnings and the search for their scenes, so both speak of one
    // state of the script.
    const QList<ScriptScene> scenes = library.analysis().scenes;
    const QList<ContinuityWarning> warnings = Continuity::warnings(library.draft(), scenes);
    QList<std::optional<ScriptScene>> targets;
    // One key per warning, in order. A scene numbered 4 at location 120 with length 300 adds
    // 4:120:300; five characters typed before it make that 4:125:300, and the cards are rebuilt.
    // The control character between the parts keeps "ab" and "c" distinct from "a" and "bc".
    QStringList shown;
    for (const ContinuityWarning &warning : warnings) {
        const std::optional<ScriptScene> scene = ContinuityReport::scene(warning, scenes);
        targets.append(scene);
        // The scene's range goes in too: "Open" must reach the scene where it stands now.
        shown << QStringList{rawValue(warning.severity), warning.title, warning.detail,
                             scene ? u"%1:%2:%3"_s.arg(scene->number).arg(scene->range.location).arg(scene->range.length)
                                   : QString()}
                     .join(u'\u001F');
    }
    const QString header = ContinuityReport::headerLine(warnings.size());
    if (m_header->text() != header)
        m_header->setText(header);
    // Set before the early return: on a first render without warnings both key lists are empty and
    // equal, and returning sooner would leave the empty view and the list both showing.
    m_empty->setVisible(warnings.isEmpty());
    m_list->setVisible(!warnings.isEmpty());
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Cleared together with the cards they describe, as buildRow() only appends.
    m_openButtons.clear();
    m_rowTexts.clear();
    QList<QWidget *> rows;
    // Targets were filled in the same loop as the keys, one per warning, so the index fits both
    // lists.
    for (qsizetype i = 0; i < warnings.size(); ++i)
        rows.append(buildRow(warnings.at(i), targets.at(i)));
    m_list->setCards(rows);
}

QString ContinuityPanel::headerLine() const
{
    return m_header->text();
}

QStringList ContinuityPanel::rowTexts() const
{
    return m_rowTexts;
}
