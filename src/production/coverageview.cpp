#include "production/coverageview.h"

#include "library/library.h"
#include "production/coveragenotesheet.h"
#include "studio/studiostate.h"

#include <QComboBox>
#include <QDataStream>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace StudioWidgets;

// The tracker's own symbols are compiled into the static UI library; the macro declares its
// loader at namespace scope, so this stays outside the anonymous namespace.
static void initCoverageSymbols()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(coveragesymbols);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

QPushButton *smallButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(systemFont(11));
    button->setAutoDefault(false);
    return button;
}

// Everything the header and the cards show, so a render that would draw the same returns early.
QByteArray fingerprint(const std::optional<QUuid> &day, const Coverage::Summary &summary,
                       const QList<Coverage::Group> &groups, const std::pair<QString, QString> &empty)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << day.value_or(QUuid()) << summary.total << summary.filmed << summary.anotherTake << summary.pickups
        << empty.first;
    for (const Coverage::Group &group : groups) {
        out << group.id.value_or(QUuid()) << group.heading << group.opensBoard << qint64(group.shots.size());
        for (const PlannedShot &row : group.shots) {
            out << row.shot.id << row.label << row.shot.name() << int(row.shot.status)
                << row.shot.preferredTake.value_or(QString()) << row.shot.coverageNotes.value_or(QString());
        }
    }
    return bytes;
}

} // namespace

// --- CoverageShotRow -----------------------------------------------------------------------------

CoverageShotRow::CoverageShotRow(const PlannedShot &row, std::function<void(ShotStatus)> setStatus,
                                 std::function<void()> openNotes, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 3, 0, 3);
    line->setSpacing(8);

    auto *label = new Label(row.label, Palette::Color::amber, this);
    label->setFont(monospacedFont(10));
    line->addWidget(label, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    const auto addText = [&](const QString &text, Palette::Color color, const QFont &font) {
        auto *item = new Label(text, color, this);
        item->setFont(font);
        texts->addWidget(item);
        m_texts.append(item);
        return item;
    };
    addText(row.shot.name(), Palette::Color::text, systemFont(12, QFont::Medium));
    if (const auto take = Coverage::takeLine(row.shot))
        addText(*take, Palette::Color::muted, systemFont(10));
    if (const auto notes = Coverage::notesLine(row.shot)) {
        Label *item = addText(*notes, Palette::Color::muted, systemFont(10));
        item->setWordWrap(true);
        // At most two lines of the notes.
        item->setMaximumHeight(2 * QFontMetrics(item->font()).lineSpacing());
    }
    line->addLayout(texts, 1);
    line->addSpacing(5);

    m_status = new QComboBox(this);
    for (ShotStatus status : allShotStatuses())
        m_status->addItem(rawValue(status));
    m_status->setCurrentIndex(int(allShotStatuses().indexOf(row.shot.status)));
    m_status->setAccessibleName(Coverage::statusLabel(row.shot));
    m_status->setToolTip(Coverage::statusLabel(row.shot));
    connect(m_status, &QComboBox::activated, this, [setStatus = std::move(setStatus)](int index) {
        if (setStatus && index >= 0 && index < allShotStatuses().size())
            setStatus(allShotStatuses().at(index));
    });
    line->addWidget(m_status, 0, Qt::AlignVCenter);

    // "&&": a single ampersand would be read as a keyboard mnemonic.
    m_notes = smallButton(u"Take && Notes"_s, this);
    m_notes->setAccessibleName(u"Take & Notes"_s);
    connect(m_notes, &QPushButton::clicked, this, [openNotes = std::move(openNotes)] {
        if (openNotes)
            openNotes();
    });
    line->addWidget(m_notes, 0, Qt::AlignVCenter);
}

QStringList CoverageShotRow::texts() const
{
    QStringList result;
    for (const Label *label : m_texts)
        result.append(label->text());
    return result;
}

// --- CoverageCard --------------------------------------------------------------------------------

CoverageCard::CoverageCard(const Coverage::Group &group, QWidget *parent)
    : QWidget(parent)
    , m_group(group)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(4);
    auto *top = new QHBoxLayout;
    auto *heading = new Label(group.heading, Palette::Color::text, this);
    heading->setFont(systemFont(12, QFont::DemiBold));
    heading->setElided(true);
    top->addWidget(heading, 1);
    if (group.opensBoard) {
        m_board = smallButton(u"Storyboard"_s, this);
        top->addWidget(m_board);
    }
    m_column->addLayout(top);
}

void CoverageCard::addRow(CoverageShotRow *row)
{
    m_column->addWidget(new Rule(Qt::Horizontal, this));
    row->setParent(this);
    m_column->addWidget(row);
    m_rows.append(row);
}

void CoverageCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::of(Palette::Color::card, palette()));
    painter.drawRoundedRect(rect(), 6, 6);
}

// --- CoverageView --------------------------------------------------------------------------------

CoverageView::CoverageView(StudioState &state, std::function<void(const QUuid &)> openBoard, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_state(state)
    , m_openBoard(std::move(openBoard))
{
    initSymbols();
    initCoverageSymbols();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new Rule(Qt::Horizontal, this));

    m_content = new QStackedWidget(this);
    m_scroll = new QScrollArea(m_content);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new Fill(Palette::Color::canvas);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(15, 15, 15, 15);
    m_listLayout->setSpacing(13);
    m_listLayout->addStretch();
    m_scroll->setWidget(m_list);
    m_content->addWidget(m_scroll);
    m_content->addWidget(buildEmptyState());
    column->addWidget(m_content, 1);
    render();
}

CoverageView::~CoverageView()
{
    if (m_sheet) {
        m_sheet->disconnect(this);
        m_sheet->deleteLater();
    }
}

void CoverageView::hideEvent(QHideEvent *event)
{
    Fill::hideEvent(event);
    if (event->spontaneous())
        return;  // the window was minimised, not the tab left
    m_filter = CoverageFilter::outstanding;
    m_filterPicker->setCurrentIndex(0);
    m_query.clear();
    const QSignalBlocker quiet(m_search);
    m_search->clear();
    m_shown.clear();
}

QWidget *CoverageView::buildHeader()
{
    auto *header = new Fill(Palette::Color::top, this);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(9);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *dayLabel = new QLabel(u"Shoot Day"_s, header);
    row->addWidget(dayLabel);
    m_day = new QComboBox(header);
    m_day->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_day->setAccessibleName(u"Shoot Day"_s);
    dayLabel->setBuddy(m_day);
    row->addWidget(m_day);
    row->addSpacing(8);
    auto *showLabel = new QLabel(u"Show"_s, header);
    row->addWidget(showLabel);
    m_filterPicker = new QComboBox(header);
    m_filterPicker->setAccessibleName(u"Show"_s);
    for (CoverageFilter filter : allCoverageFilters())
        m_filterPicker->addItem(rawValue(filter));
    showLabel->setBuddy(m_filterPicker);
    row->addWidget(m_filterPicker);
    row->addStretch(1);
    row->addSpacing(4);
    m_search = new QLineEdit(header);
    m_search->setPlaceholderText(u"Find shot"_s);
    m_search->setAccessibleName(u"Find shot"_s);
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(155);
    row->addWidget(m_search);
    column->addLayout(row);

    m_summary = new Label(QString(), Palette::Color::muted, header);
    m_summary->setFont(systemFont(11));
    column->addWidget(m_summary);
    m_progress = new QProgressBar(header);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    m_progress->setAccessibleName(u"Shots filmed"_s);
    column->addWidget(m_progress);

    connect(m_day, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_day->itemData(index);
        m_state.setCoverageDay(id.isValid() ? std::optional(id.toUuid()) : std::nullopt);
        render();
    });
    connect(m_filterPicker, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < allCoverageFilters().size())
            setFilter(allCoverageFilters().at(index));
    });
    connect(m_search, &QLineEdit::textChanged, this, &CoverageView::setQuery);
    return header;
}

QWidget *CoverageView::buildEmptyState()
{
    auto *empty = new Fill(Palette::Color::canvas, m_content);
    auto *column = new QVBoxLayout(empty);
    column->setSpacing(8);
    column->addStretch();
    column->addWidget(new Symbol(u"checklist"_s, Palette::Color::muted, 40, empty), 0, Qt::AlignHCenter);
    m_emptyTitle = new Label(QString(), Palette::Color::text, empty);
    m_emptyTitle->setFont(systemFont(17, QFont::DemiBold));
    column->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptyDescription = new Label(QString(), Palette::Color::muted, empty);
    m_emptyDescription->setFont(systemFont(12));
    column->addWidget(m_emptyDescription, 0, Qt::AlignHCenter);
    column->addStretch();
    return empty;
}

void CoverageView::setFilter(CoverageFilter filter)
{
    m_filterPicker->setCurrentIndex(int(allCoverageFilters().indexOf(filter)));
    if (m_filter == filter)
        return;
    m_filter = filter;
    render();
}

void CoverageView::setQuery(const QString &query)
{
    if (m_search->text() != query)
        m_search->setText(query);
    if (m_query == query)
        return;
    m_query = query;
    render();
}

void CoverageView::setStatus(const QUuid &shotID, ShotStatus status)
{
    m_state.library().update(
        [&](Draft &draft) { Coverage::updateShot(draft, shotID, [status](Shot &shot) { shot.status = status; }); });
}

void CoverageView::renderDays(const Draft &draft)
{
    QList<std::pair<QUuid, QString>> days;
    if (draft.planning) {
        for (const ShootDay &day : sortedShootDays(*draft.planning))
            days.append({day.id, day.name});
    }
    if (days != m_shownDays) {
        m_shownDays = days;
        m_day->clear();
        m_day->addItem(u"All Shoot Days & Unscheduled"_s);
        for (const auto &[id, name] : std::as_const(days))
            m_day->addItem(name, id);
    }
    const std::optional<QUuid> &chosen = m_state.coverageDay();
    const int index = chosen ? m_day->findData(*chosen) : 0;
    m_day->setCurrentIndex(std::max(index, 0));
}

void CoverageView::render()
{
    const Draft draft = m_state.library().draft();
    // A chosen day that was removed falls back to every day.
    std::optional<QUuid> dayID = m_state.coverageDay();
    if (dayID && !Coverage::chosenDay(draft, dayID)) {
        dayID.reset();
        m_state.setCoverageDay(std::nullopt);
    }
    renderDays(draft);

    const QList<Coverage::Group> groups = Coverage::groups(draft, dayID);
    const Coverage::Summary summary = Coverage::summary(groups);
    const QList<Coverage::Group> shown = Coverage::visible(groups, m_filter, m_query);
    const std::pair<QString, QString> empty = shown.isEmpty() ? Coverage::emptyState(summary)
                                                              : std::pair<QString, QString>();
    const QByteArray key = fingerprint(dayID, summary, shown, empty);
    if (key == m_shown)
        return;
    m_shown = key;

    m_summary->setText(summary.text());
    m_progress->setVisible(summary.total > 0);
    m_progress->setRange(0, std::max(summary.total, 1));
    m_progress->setValue(summary.filmed);

    // Old cards go on the next turn: the picker that asked for this render may be one of them.
    for (CoverageCard *card : std::as_const(m_cards)) {
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    for (const Coverage::Group &group : shown) {
        auto *card = new CoverageCard(group, m_list);
        if (QPushButton *board = card->boardButton()) {
            const QUuid id = *group.id;
            connect(board, &QPushButton::clicked, this, [this, id] {
                if (m_openBoard)
                    m_openBoard(id);
            });
        }
        for (const PlannedShot &row : group.shots) {
            const QUuid id = row.shot.id;
            card->addRow(new CoverageShotRow(
                row, [this, id](ShotStatus status) { setStatus(id, status); }, [this, row] { editNotes(row); }));
        }
        m_listLayout->insertWidget(m_listLayout->count() - 1, card);
        m_cards.append(card);
    }
    m_emptyTitle->setText(empty.first);
    m_emptyDescription->setText(empty.second);
    m_content->setCurrentIndex(shown.isEmpty() ? 1 : 0);
}

QString CoverageView::summaryText() const
{
    return m_summary->text();
}

std::pair<QString, QString> CoverageView::emptyTexts() const
{
    if (m_content->currentIndex() != 1)
        return {};
    return {m_emptyTitle->text(), m_emptyDescription->text()};
}

void CoverageView::editNotes(const PlannedShot &row)
{
    if (m_sheet) {
        m_sheet->disconnect(this);
        m_sheet->reject();
    }
    const QUuid id = row.shot.id;
    m_sheet = new CoverageNoteSheet(
        row, [this, id](const QString &take, const QString &notes) { return saveNotes(id, take, notes); }, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

bool CoverageView::saveNotes(const QUuid &shotID, const QString &take, const QString &notes)
{
    // A shot deleted while its sheet was open: nothing to store into, and the sheet keeps the text.
    if (!Coverage::hasShot(m_state.library().draft(), shotID))
        return false;
    m_state.library().update([&](Draft &draft) { Coverage::saveNotes(draft, shotID, take, notes); });
    if (m_sheet)
        m_sheet->accept();
    return true;
}
