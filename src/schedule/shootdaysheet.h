// The sheet that edits one shoot day: name, date, calls, budget, cast calls, address and notes.
#pragma once

#include "model/shootday.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class ShootDateCalendar;

// Edits a copy of a day and hands it back on "Save Day", the name trimmed and the date at the start
// of its day; "Cancel" rejects. It stores nothing and never closes itself on save: its presenter
// stores the day and closes it.
class ShootDaySheet : public QDialog {
    Q_OBJECT
public:
    // The two sections; the raw value is the segment's title.
    enum class Section { schedule, logistics };
    static QString rawValue(Section section);
    static const QList<Section> &allSections();

    ShootDaySheet(const ShootDay &day, Section section, const QStringList &people,
                  std::function<void(const ShootDay &)> save, QWidget *parent = nullptr);

    const ShootDay &day() const { return m_day; }
    Section section() const { return m_section; }
    void setSection(Section section);

    // --- for tests -----------------------------------------------------------------------------
    QAbstractButton *sectionButton(Section section) const;
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *crewCallField() const { return m_crewCall; }
    QLineEdit *budgetField() const { return m_budget; }
    QCheckBox *crewCallForCast() const { return m_castUsesCrewCall; }
    ShootDateCalendar *calendar() const { return m_calendar; }
    // The call time field of a cast member, if listed.
    QLineEdit *castCallField(const QString &name) const { return m_castCalls.value(name); }
    QPlainTextEdit *addressField() const { return m_address; }
    QPlainTextEdit *parkingField() const { return m_parking; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

public Q_SLOTS:
    // "Save Day": hands the finished day to the save callback when it may be saved.
    void save();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildSchedule(const QStringList &people);
    QWidget *buildLogistics();
    QLineEdit *addLineField(QWidget *parent, QBoxLayout *layout, const QString &label, const QString &hint);
    QPlainTextEdit *addTextField(QWidget *parent, QBoxLayout *layout, const QString &label, const QString &hint,
                                 QString ShootDay::*field);
    void typeBudget(const QString &text);
    // Brings the controls that follow the working copy up to date.
    void refresh();
    void focusSection();
    // Makes the scroll area as tall as the taller section, as far as the window allows.
    void fitHeight();
    // The least the scroll area shrinks to in a very short window.
    static constexpr int minimumScrollHeight = 160;

    ShootDay m_day;
    Section m_section;
    std::function<void(const ShootDay &)> m_onSave;

    QButtonGroup *m_sections;
    QScrollArea *m_scroll;
    QStackedWidget *m_pages;
    ShootDateCalendar *m_calendar = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_crewCall = nullptr;
    QLineEdit *m_budget = nullptr;
    QCheckBox *m_castUsesCrewCall = nullptr;
    QHash<QString, QLineEdit *> m_castCalls;
    QPlainTextEdit *m_address = nullptr;
    QPlainTextEdit *m_parking = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_cancel;
    QPushButton *m_save;
};
