// A plain text field that grows with its text between a least and a most number of lines.
#pragma once

#include <QPlainTextEdit>

#include <functional>

// Reports only what the user typed: text set by the program (setText) is not an edit. With no
// line counts it keeps the height its layout gives it and scrolls.
class GrowingTextEdit : public QPlainTextEdit {
public:
    explicit GrowingTextEdit(int minimumLines = 0, int maximumLines = 0, QWidget *parent = nullptr);

    // Replaces the text only when it differs, so the caret and undo survive an unchanged render.
    void setText(const QString &text);
    QString text() const { return toPlainText(); }
    // Shows a new hint over an empty field at once. Qt repaints a changed placeholder only when it
    // appears or goes, so one hint replacing another stayed on screen until something else redrew.
    // A hint longer than the lines the empty field shows is cut after a whole word with an ellipsis.
    void setPlaceholder(const QString &text);
    const QString &placeholder() const { return m_placeholder; }
    // Called with the new text after each change the user made.
    void setEdited(std::function<void(const QString &)> edited) { m_edited = std::move(edited); }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
    void fitPlaceholder();
    void applyAppearance();

    int m_minimumLines;
    int m_maximumLines;
    bool m_loading = false;
    QString m_placeholder;
    std::function<void(const QString &)> m_edited;
};
