// The project window's voice memo sheet.
#include "memos/voicememossheet.h"

#include "library/palette.h"
#include "memos/memoaudio.h"
#include "memos/voicememospanel.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// A window-modal dialog of fixed size, filled by one panel for the whole project; the panel's Done
// button and the dialog's own dismissal meet in reject(), which leaves the closing to the host's
// callback.
VoiceMemosSheet::VoiceMemosSheet(Library &library, std::function<void()> close, QWidget *parent)
    : QDialog(parent)
    , m_close(std::move(close))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"Voice Memos"_s);
    setFixedSize(565, 470);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new VoiceMemosPanel(library, VoiceMemos::Attachment::project(), [this] { reject(); }, sharedMemoAudio(),
                                  this);
    layout->addWidget(m_panel);
}

void VoiceMemosSheet::reject()
{
    if (m_panel->isBusy())
        return;
    // The base reject() is not called, so without a callback the sheet stays open.
    if (m_close)
        m_close();
}

void VoiceMemosSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Looked up at each paint, so a changed palette shows on the next repaint.
    painter.fillRect(rect(), Palette::of(Palette::Color::top, palette()));
}
