// The voice memos panel: record a memo for the project, a scene or a shoot day, list, play and
// delete the memos filed there.
#pragma once

#include "library/voicememos.h"
#include "library/voicememosession.h"

#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Library;
class QLabel;
class QLineEdit;
class QMenu;

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace StudioWidgets {
class Label;
}

class VoiceMemosPanel : public QWidget {
    Q_OBJECT
public:
    using Attachment = VoiceMemos::Attachment;

    // `close` adds a "Done" button; without it the panel has none. The panel files its memos in
    // the project that is open when it is made.
    VoiceMemosPanel(Library &library, const Attachment &attachment, std::function<void()> close,
                    std::shared_ptr<MemoAudio> audio, QWidget *parent = nullptr);
    // Leaves first (see leave()).
    ~VoiceMemosPanel() override;

    // Re-reads the project; returns at once when nothing it shows changed.
    void render();
    // The host's target changed: followed only while idle and showing the host's previous target.
    void setRequestedAttachment(const Attachment &attachment);
    const Attachment &attachment() const { return m_attachment; }
    // The target menu's choice; ignored while recording or asking for the microphone.
    void chooseAttachment(const Attachment &attachment);

    VoiceMemoSession &session() { return *m_session; }
    // Recording, saving or asking for the microphone: the target, the list and closing are locked.
    bool isBusy() const { return m_session->isBusy(); }

    QLabel *countLabel() const;
    QToolButton *targetButton() const { return m_target; }
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *noteField() const { return m_note; }
    QPushButton *recordButton() const { return m_record; }
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *doneButton() const { return m_done; }
    QLabel *timerLabel() const;
    QLabel *errorLabel() const;
    // The ids of the listed memos, in order.
    QList<QUuid> listedMemos() const;
    // The listed memo's play button and its delete button.
    QToolButton *playButton(const QUuid &memo) const;
    QToolButton *deleteButton(const QUuid &memo) const;
    // The open delete confirmation, if any.
    QMessageBox *deleteConfirmation() const { return m_confirm; }

public Q_SLOTS:
    void record();
    // "Stop & Save": the memo is stored once the recorder has completed its file.
    void saveRecording();
    void cancelRecording();
    void togglePlayback(const QUuid &memo);
    // Asks "Delete voice memo?"; only the alert's Delete button removes the memo.
    void requestDelete(const QUuid &memo);
    // Leaving the panel: a running recording is saved, not lost; a pending microphone request is
    // dropped; playback stops.
    void leave();
    // At quit: a running recording is completed and stored, and the store writes once more, before
    // the application goes (waiting a few seconds at most).
    void finishBeforeQuit();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    class Card;
    struct Shown;

    void build();
    QWidget *buildHeader();
    QWidget *buildRecorder();
    QWidget *buildList();
    void updateControls();
    void renderMenu(const Draft &draft, const QList<VoiceMemos::ScenePair> &pairs);
    void store(const VoiceMemo &memo);
    void deleteMemo(const QUuid &memo);

    Library &m_library;
    QUuid m_draftID;
    Attachment m_requested;
    Attachment m_attachment;
    std::function<void()> m_close;
    VoiceMemoSession *m_session;
    std::optional<VoiceMemo> m_unsaved;  // a finished memo the project could not take
    std::optional<QString> m_storeError;
    std::optional<QUuid> m_pendingDelete;
    std::unique_ptr<Shown> m_shown;
    bool m_left = false;
    bool m_stopTakesFocus = false;  // the keyboard went to Cancel while starting, for Stop & Save

    StudioWidgets::Label *m_count = nullptr;
    QPushButton *m_done = nullptr;
    QToolButton *m_target = nullptr;
    QMenu *m_menu = nullptr;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_retry = nullptr;
    StudioWidgets::Label *m_timer = nullptr;
    QWidget *m_level = nullptr;
    QLabel *m_error = nullptr;
    QStackedWidget *m_body = nullptr;
    QVBoxLayout *m_cards = nullptr;
    QList<Card *> m_cardList;
    QPointer<QMessageBox> m_confirm;
};
