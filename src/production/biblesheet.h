// The frame both bible sheets are built in: title, form of labelled fields, notice and foot.
#pragma once

#include <QDialog>

class GrowingTextEdit;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A fixed-size sheet on the top colour: its title in serif (the window's title too), then a form
// of labelled fields, then the notice, hidden until there is something to say, and Cancel and the
// default save button at the foot. Cancel rejects the sheet; the save button is the sheet's own to
// connect. Shown, it puts the focus in its first field.
class BibleSheet : public QDialog {
    Q_OBJECT
public:
    QString title() const;
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Says why the entry was not stored; the sheet stays open. Hidden again when empty.
    void showNotice(const QString &notice);
    // The notice shown; empty when there is none.
    QString notice() const;

protected:
    // `spacing` between the blocks of the column, the title `titlePixels` high.
    BibleSheet(const QString &title, const QSize &size, int spacing, int titlePixels, QWidget *parent);

    // The column the blocks stand in, under the title block.
    QVBoxLayout *column() const { return m_column; }
    // The title's own column, for a line under it.
    QVBoxLayout *titles() const { return m_titles; }
    // The title's row, for a button beside it.
    QHBoxLayout *header() const { return m_header; }
    // The form, added to the column. With a minimum height it stands on a box at least that high
    // and spaces its rows as the style does; without, it spaces them as the column does.
    void addForm(int minimumHeight = 0);
    // A one-line field under its label, holding `text`.
    QLineEdit *addLine(const QString &label, const QString &text);
    // A field growing from `minimumLines` to `maximumLines` lines, on a filled, outlined box.
    GrowingTextEdit *addField(const QString &label, const QString &text, int minimumLines, int maximumLines);
    // Ends the column: what remains of the height, the notice, Cancel and `saveTitle`.
    void addFoot(const QString &saveTitle);

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *fieldParent();

    QVBoxLayout *m_column;
    QHBoxLayout *m_header;
    QVBoxLayout *m_titles;
    QLabel *m_title;
    QWidget *m_formBox = nullptr;
    QFormLayout *m_form = nullptr;
    QWidget *m_firstField = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};
