#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The small sheet that asks for a snapshot's name, for a new snapshot or a rename. It passes the
// text on exactly as typed and stays open: its caller stores the name and closes it.
class SnapshotNameSheet : public QDialog {
    Q_OBJECT
public:
    SnapshotNameSheet(bool renaming, const QString &name, std::function<void(const QString &)> save,
                      QWidget *parent = nullptr);

    QLabel *heading() const { return m_heading; }
    QLineEdit *nameField() const { return m_name; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

public Q_SLOTS:
    void save();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void(const QString &)> m_onSave;
    QLabel *m_heading;
    QLineEdit *m_name;
    QPushButton *m_cancel;
    QPushButton *m_save;
};
