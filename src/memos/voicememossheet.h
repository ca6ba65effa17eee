// The project window's voice memo sheet: the memos panel for the whole project, with "Done".
#pragma once

#include <QDialog>

#include <functional>

class Library;
class VoiceMemosPanel;

class VoiceMemosSheet : public QDialog {
    Q_OBJECT
public:
    // `close` clears the window's request; the sheet does not close itself.
    VoiceMemosSheet(Library &library, std::function<void()> close, QWidget *parent = nullptr);

    VoiceMemosPanel *panel() const { return m_panel; }

public Q_SLOTS:
    // Escape and the window's own close are refused while a memo records or is being saved.
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VoiceMemosPanel *m_panel;
    std::function<void()> m_close;
};
