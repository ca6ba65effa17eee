// The location panel's cards and the location bible sheet it presents.
#include "production/locationbiblepanel.h"

#include "library/library.h"
#include "library/locationlist.h"
#include "library/studiofigures.h"
#include "library/studiostate.h"
#include "model/bibles.h"
#include "production/biblecardlist.h"
#include "production/biblesheetparts.h"
#include "production/productionview.h"
#include "widgets/growingtextedit.h"
#include "widgets/unavailableview.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace StudioWidgets;
using namespace Qt::StringLiterals;

// Shows one card for each listed location and lets its bible entry be edited in a sheet. Each
// render rebuilds the cards from the draft, the analysed scenes and the filter text, and hands
// them to the list only when they differ from the last ones. A card's button leads to edit(),
// which opens a sheet on that location's entry and remembers the project it belongs to. Saving
// runs back through the callback given to the sheet: the sheet only gathers its fields, while the
// panel checks the project, stores the entry and closes the sheet.
LocationBibleSheet::LocationBibleSheet(const LocationBibleEntry &entry,
                                       std::function<void(const LocationBibleEntry &)> save, QWidget *parent)
    : BibleSheet(StudioFigures::capitalizedWords(entry.name), QSize(480, 420), 14, 26, parent)
    , m_entry(entry)
    , m_onSave(std::move(save))
{
    addForm();
    m_address = addLine(u"Address / unit base"_s, entry.address);
    m_parking = addField(u"Parking / load-in"_s, entry.parking, 2, 4);
    m_power = addLine(u"Power"_s, entry.power);
    m_sound = addField(u"Sound notes"_s, entry.soundNotes, 2, 4);
    m_notes = addField(u"Notes"_s, entry.notes, 3, 6);
    addFoot(u"Save Location"_s);
    connect(saveButton(), &QPushButton::clicked, this, &LocationBibleSheet::save);
}

LocationBibleEntry LocationBibleSheet::entry() const
{
    // Starting from the entry the sheet was opened with keeps whatever the form has no field for,
    // such as the location's name; only the five edited texts are replaced.
    LocationBibleEntry entry = m_entry;
    entry.address = m_address->text();
    entry.parking = m_parking->text();
    entry.power = m_power->text();
    entry.soundNotes = m_sound->text();
    entry.notes = m_notes->text();
    return entry;
}

void LocationBibleSheet::save()
{
    if (m_onSave)
        m_onSave(entry());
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
    // The editBible name given here is the one editButton() searches a card for, so the two must
    // change together.
    m_list = new BibleCardList(
        m_scroll, Qt::AlignVCenter, {{u"Edit Bible"_s, u"editBible"_s, QString()}},
        [this](qsizetype, const QString &location) { edit(location); },
        [this](const ScriptScene &scene) { m_production.openScene(scene); });
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
}

void LocationBiblePanel::render()
{
    Library &library = m_production.state().library();
    const QList<LocationList::Card> cards = LocationList::cards(library.draft(), library.analysis().scenes, m_query);
    m_empty->setVisible(cards.isEmpty());
    m_scroll->setVisible(!cards.isEmpty());

    // Visibility is settled before this return, so it is right even when the cards are unchanged.
    // An empty first render also ends here, since m_shown starts out empty.
    if (cards == m_shown)
        return;
    m_shown = cards;
    QList<BibleCardList::Card> shown;
    shown.reserve(cards.size());
    // The name identifies the location and stays apart from the displayed title; the three texts
    // are in the order cardTexts() joins them.
    for (const LocationList::Card &card : cards)
        shown.append(BibleCardList::Card{card.name, {card.title, card.counts, card.summary}, {}, card.scenes});
    m_list->setCards(shown);
}

QStringList LocationBiblePanel::cardTexts() const
{
    QStringList texts;
    for (const BibleCardList::Card &card : m_list->cards())
        texts << card.texts.join(u" | "_s);
    return texts;
}

QPushButton *LocationBiblePanel::editButton(qsizetype card) const
{
    QWidget *found = m_list->reveal(card);
    return found ? found->findChild<QPushButton *>(u"editBible"_s) : nullptr;
}

void LocationBiblePanel::edit(const QString &location)
{
    // One sheet at a time: a second request is dropped, so text being typed in the open sheet is
    // not lost.
    if (m_sheet)
        return;
    Library &library = m_production.state().library();
    // Noted at opening because the selected project can change while the sheet is up, and the save
    // must not land in another one.
    m_sheetProject = library.selected();
    m_sheet = new LocationBibleSheet(locationBibleEntry(library.draft(), location),
                                     [this](const LocationBibleEntry &entry) {
                                         Library &store = m_production.state().library();
                                         if (!BibleSheetParts::isStillOpen(store, m_sheetProject)) {
                                             // The sheet stays open after a refused save, so the
                                             // typed text is still there.
                                             m_sheet->showNotice(BibleSheetParts::notOpenMessage());
                                             return;
                                         }
                                         store.update([&entry](Draft &draft) { upsertLocationBible(draft, entry); });
                                         m_sheet->accept();
                                     },
                                     window());
    // Closing deletes the sheet, which empties the QPointer and lets edit() open the next one.
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}
