// ExportProgressSheet: the sheet that shows a long export running, with its Cancel button.
#pragma once

#include <QDialog>

class Library;
class QLabel;
class QProgressBar;
class QPushButton;

// Shown while the store's export is running: what is being written, how many pages so far, and
// Cancel, which stops the export and leaves nothing at its destination. Its owner closes it when
// the export ends.
class ExportProgressSheet : public QDialog {
    Q_OBJECT
public:
    ExportProgressSheet(Library &library, QWidget *parent = nullptr);

    QLabel *heading() const { return m_heading; }
    QLabel *detail() const { return m_detail; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Shows the export as the store now reports it.
    void render();
    // Escape cancels the export; the sheet stays until the export has stopped.
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Library &m_library;
    QLabel *m_heading;
    QLabel *m_detail;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};
