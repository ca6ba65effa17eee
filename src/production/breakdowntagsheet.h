// The sheet that names the breakdown item a piece of selected script text stands for.
#pragma once

#include "model/breakdowncatalog.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace StudioWidgets {
class Label;
} // namespace StudioWidgets

// It changes nothing itself: "Save Tag" hands the name as typed, the department and whether every
// match in the scene is to be tagged to its presenter, which tags and closes it.
class BreakdownTagSheet : public QDialog {
    Q_OBJECT
public:
    using Save = std::function<void(const QString &name, BreakdownDepartment department, bool allMatches)>;

    BreakdownTagSheet(const QString &excerpt, qsizetype matchCount, const QList<BreakdownItem> &items, Save save,
                      QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QComboBox *departmentPicker() const { return m_department; }
    // Hidden while the department has no items.
    QToolButton *existingItemsMenu() const { return m_existing; }
    // Absent below two matches.
    QCheckBox *linkAllToggle() const { return m_linkAll; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QString excerptText() const;
    BreakdownDepartment department() const;

public Q_SLOTS:
    void save();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showDepartment();

    QList<BreakdownItem> m_items;
    Save m_onSave;
    StudioWidgets::Label *m_excerpt;
    QComboBox *m_department;
    QLineEdit *m_name;
    QToolButton *m_existing;
    QCheckBox *m_linkAll = nullptr;
    QPushButton *m_cancel;
    QPushButton *m_save;
};
