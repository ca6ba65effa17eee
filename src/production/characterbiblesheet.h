// The character bible sheet: one character's role, age, traits, arc and notes, with their scenes.
#pragma once

#include "library/castlist.h"
#include "model/analysis.h"
#include "model/draft.h"
#include "production/biblesheet.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

class GrowingTextEdit;
class Library;
class QLabel;
class QLineEdit;
class QPushButton;

// The entry is read once, when the sheet is made; "Save Character" stores it through the store and
// closes the sheet, unless the project it was opened for is no longer open: then it stays open
// and says so, keeping what was typed.
class CharacterBibleSheet : public BibleSheet {
    Q_OBJECT
public:
    CharacterBibleSheet(Library &library, const QString &name, std::function<void(const ScriptScene &)> openScene,
                        std::function<void(const QString &)> exportSides, QWidget *parent = nullptr);

    // Empty when the statistics have no row for the name.
    QString countsLine() const;
    QLineEdit *roleField() const { return m_role; }
    QLineEdit *ageField() const { return m_age; }
    GrowingTextEdit *traitsField() const { return m_traits; }
    GrowingTextEdit *arcField() const { return m_arc; }
    GrowingTextEdit *notesField() const { return m_notes; }
    QList<QPushButton *> sceneRows() const { return m_sceneRows; }
    QPushButton *exportButton() const { return m_export; }
    // The entry as the form holds it now.
    CharacterBibleEntry entry() const;

public Q_SLOTS:
    void save();

private:
    CharacterBibleSheet(Library &library, const CastList::Sheet &sheet, std::function<void(const ScriptScene &)> openScene,
                        std::function<void(const QString &)> exportSides, QWidget *parent);

    Library &m_library;
    QUuid m_project;
    CharacterBibleEntry m_entry;
    std::optional<CharacterStat> m_stat;
    std::function<void(const ScriptScene &)> m_openScene;
    std::function<void(const QString &)> m_exportSides;
    QLabel *m_counts;
    QLineEdit *m_role;
    QLineEdit *m_age;
    GrowingTextEdit *m_traits;
    GrowingTextEdit *m_arc;
    GrowingTextEdit *m_notes;
    QList<QPushButton *> m_sceneRows;
    QPushButton *m_export;
};
