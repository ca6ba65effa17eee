// The location panel's cards and the location bible sheet it presents.
#include "production/locationbiblepanel.h"

#include "library/library.h"
#include "library/locationlist.h"
#include "library/studiofigures.h"
#include "library/studiostate.h"
#include "model/bibles.h"
#include "production/biblesheetparts.h"
#include "production/productionview.h"
#include "widgets/cardframe.h"
#include "widgets/growingtextedit.h"
#include "widgets/scenechips.h"
#include "widgets/unavailableview.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace StudioWidgets;
using namespace Qt::StringLiterals;

namespace {

QFont serifFont(qreal points)
{
    QFont font(u"DejaVu Serif"_s);
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(int(points));
    return font;
}

} // namespace

LocationBibleSheet::LocationBibleSheet(const LocationBibleEntry &entry,
                                       std::function<void(const LocationBibleEntry &)> save, QWidget *parent)
    : QDialog(parent)
    , m_entry(entry)
    , m_onSave(std::move(save))
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(480, 420);
    const QString title = StudioFigures::capitalizedWords(entry.name);
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(14);
    m_title = new QLabel(title, this);
    m_title->setFont(serifFont(26));
    column->addWidget(m_title);

    auto *form = new QFormLayout;
    m_address = new QLineEdit(entry.address, this);
    m_address->setAccessibleName(u"Address / unit base"_s);
    form->addRow(u"Address / unit base"_s, m_address);
    m_parking = BibleSheetParts::addField(form, u"Parking / load-in"_s, 2, 4, this);
    m_parking->setText(entry.parking);
    m_power = new QLineEdit(entry.power, this);
    m_power->setAccessibleName(u"Power"_s);
    form->addRow(u"Power"_s, m_power);
    m_sound = BibleSheetParts::addField(form, u"Sound notes"_s, 2, 4, this);
    m_sound->setText(entry.soundNotes);
    m_notes = BibleSheetParts::addField(form, u"Notes"_s, 3, 6, this);
    m_notes->setText(entry.notes);
    column->addLayout(form);
    column->addStretch(1);

    const BibleSheetParts::Foot foot = BibleSheetParts::addFoot(column, u"Save Location"_s, this);
    m_notice = foot.notice;
    m_cancel = foot.cancel;
    m_save = foot.save;
    connect(m_save, &QPushButton::clicked, this, &LocationBibleSheet::save);
}

QString LocationBibleSheet::title() const
{
    return m_title->text();
}

LocationBibleEntry LocationBibleSheet::entry() const
{
    LocationBibleEntry entry = m_entry;
    entry.address = m_address->text();
    entry.parking = m_parking->text();
    entry.power = m_power->text();
    entry.soundNotes = m_sound->text();
    entry.notes = m_notes->text();
    return entry;
}

void LocationBibleSheet::showNotice(const QString &notice)
{
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
}

QString LocationBibleSheet::notice() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void LocationBibleSheet::save()
{
    if (m_onSave)
        m_onSave(entry());
}

void LocationBibleSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_address->setFocus(Qt::OtherFocusReason);
}

void LocationBibleSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}

LocationBiblePanel::LocationBiblePanel(ProductionView &production, QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
    , m_production(production)
{
    setObjectName(u"locationPanel"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new UnavailableView(u"mappin.and.ellipse"_s, u"No locations yet"_s, QString(), this);
    column->addWidget(m_empty, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto *page = new Fill(Palette::Color::canvas);
    m_cardLayout = new QVBoxLayout(page);
    m_cardLayout->setContentsMargins(25, 25, 25, 25);
    m_cardLayout->setSpacing(10);
    m_cardLayout->addStretch(1);
    m_scroll->setWidget(page);
    column->addWidget(m_scroll, 1);
}

void LocationBiblePanel::render()
{
    Library &library = m_production.state().library();
    const QList<LocationList::Card> cards = LocationList::cards(library.draft(), library.analysis().scenes, m_query);
    m_empty->setVisible(cards.isEmpty());
    m_scroll->setVisible(!cards.isEmpty());

    if (cards == m_shown)
        return;
    m_shown = cards;
    qDeleteAll(m_cards);
    m_cards.clear();
    m_cardTexts.clear();
    for (const LocationList::Card &card : cards) {
        const QStringList texts{card.title, card.counts, card.summary};
        QWidget *frame = buildCard(card.name, texts, card.scenes);
        m_cardLayout->insertWidget(m_cardLayout->count() - 1, frame);
        m_cards.append(frame);
        m_cardTexts << texts.join(u" | "_s);
    }
}

QWidget *LocationBiblePanel::buildCard(const QString &name, const QStringList &texts, const QList<ScriptScene> &scenes)
{
    auto *card = new CardFrame(Palette::Color::card, 8, Palette::Color::line);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->addLayout(cardHeading(texts, card), 1);
    auto *edit = new QPushButton(u"Edit Bible"_s, card);
    edit->setObjectName(u"editBible"_s);
    edit->setFont(systemFont(11));
    connect(edit, &QPushButton::clicked, this, [this, name] { this->edit(name); });
    top->addWidget(edit, 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addWidget(new SceneChips(scenes, [this](const ScriptScene &scene) { m_production.openScene(scene); }, card));
    return card;
}

QPushButton *LocationBiblePanel::editButton(qsizetype card) const
{
    QWidget *found = m_cards.value(card);
    return found ? found->findChild<QPushButton *>(u"editBible"_s) : nullptr;
}

void LocationBiblePanel::edit(const QString &location)
{
    if (m_sheet)
        return;
    Library &library = m_production.state().library();
    m_sheetProject = library.selected();
    m_sheet = new LocationBibleSheet(locationBibleEntry(library.draft(), location),
                                     [this](const LocationBibleEntry &entry) {
                                         Library &store = m_production.state().library();
                                         if (!BibleSheetParts::isStillOpen(store, m_sheetProject)) {
                                             m_sheet->showNotice(BibleSheetParts::notOpenMessage());
                                             return;
                                         }
                                         store.update([&entry](Draft &draft) { upsertLocationBible(draft, entry); });
                                         m_sheet->accept();
                                     },
                                     window());
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}
