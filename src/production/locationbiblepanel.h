// The Locations tab: one card per heading location, with its bible summary and its scenes.
#pragma once

#include "library/locationlist.h"
#include "model/draft.h"
#include "production/biblesheet.h"
#include "widgets/studiowidgets.h"

#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class BibleCardList;
class GrowingTextEdit;
class ProductionView;
class QLineEdit;
class QPushButton;
class QScrollArea;
class UnavailableView;

// The form over one location's bible entry. It never closes itself: its panel stores and closes.
class LocationBibleSheet : public BibleSheet {
    Q_OBJECT
public:
    LocationBibleSheet(const LocationBibleEntry &entry, std::function<void(const LocationBibleEntry &)> save,
                       QWidget *parent = nullptr);

    QLineEdit *addressField() const { return m_address; }
    GrowingTextEdit *parkingField() const { return m_parking; }
    QLineEdit *powerField() const { return m_power; }
    GrowingTextEdit *soundField() const { return m_sound; }
    GrowingTextEdit *notesField() const { return m_notes; }
    LocationBibleEntry entry() const;

public Q_SLOTS:
    void save();

private:
    LocationBibleEntry m_entry;
    std::function<void(const LocationBibleEntry &)> m_onSave;
    QLineEdit *m_address;
    GrowingTextEdit *m_parking;
    QLineEdit *m_power;
    GrowingTextEdit *m_sound;
    GrowingTextEdit *m_notes;
};

class LocationBiblePanel : public StudioWidgets::Fill {
public:
    LocationBiblePanel(ProductionView &production, QWidget *parent = nullptr);

    // The filter text of the tab, as typed.
    void setQuery(const QString &query) { m_query = query; }
    void render();

    UnavailableView *emptyState() const { return m_empty; }
    // Each card as "Title | counts | summary", in order.
    QStringList cardTexts() const;
    // The card's "Edit Bible" button, its card scrolled into view; none for a card not listed.
    QPushButton *editButton(qsizetype card) const;
    // "Edit Bible": the sheet over the location's entry (stored, or new and empty).
    void edit(const QString &location);
    LocationBibleSheet *sheet() const { return m_sheet; }

private:
    ProductionView &m_production;
    QString m_query;
    UnavailableView *m_empty;
    QScrollArea *m_scroll;
    BibleCardList *m_list;
    QList<LocationList::Card> m_shown;
    QPointer<LocationBibleSheet> m_sheet;
    QUuid m_sheetProject;
};
