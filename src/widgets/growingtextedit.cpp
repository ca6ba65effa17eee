// The production forms' text fields: transparent on their card, growing with their text.
#include "widgets/growingtextedit.h"

#include "library/palette.h"
#include "widgets/studiowidgets.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

GrowingTextEdit::GrowingTextEdit(int minimumLines, int maximumLines, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_minimumLines(minimumLines)
    , m_maximumLines(maximumLines)
{
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_maximumLines > 0)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(0);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fitHeight();
        if (!m_loading && m_edited)
            m_edited(toPlainText());
    });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
    applyAppearance();
    fitHeight();
}

void GrowingTextEdit::setText(const QString &text)
{
    if (toPlainText() == text)
        return;
    m_loading = true;
    setPlainText(text);
    m_loading = false;
}

void GrowingTextEdit::setPlaceholder(const QString &text)
{
    m_placeholder = text;
    fitPlaceholder();
}

void GrowingTextEdit::fitPlaceholder()
{
    // Qt draws the hint wrapped to the field's width: a long hint in a field one line high showed
    // the tops of its second line under the first.
    QString shown = m_placeholder;
    if (m_maximumLines > 0) {
        // Qt wraps it inside the document's margin on each side.
        const int margin = int(std::ceil(document()->documentMargin()));
        const QStringList lines = StudioWidgets::limitedLines(m_placeholder, font(), viewport()->width() - 2 * margin,
                                                              std::max(1, m_minimumLines));
        if (!lines.isEmpty())
            shown = lines.join(u'\n');
    }
    if (placeholderText() == shown)
        return;
    setPlaceholderText(shown);
    viewport()->update();
}

void GrowingTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    fitPlaceholder();
}

void GrowingTextEdit::fitHeight()
{
    if (m_maximumLines <= 0)
        return;
    // The plain text layout measures its height in laid-out lines, wrapped ones included.
    const qreal lines = document()->documentLayout()->documentSize().height();
    const int shown = std::clamp(int(std::ceil(lines)), m_minimumLines, m_maximumLines);
    const int height = shown * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + 2;
    if (maximumHeight() != height || minimumHeight() != height)
        setFixedHeight(height);
    setVerticalScrollBarPolicy(lines > m_maximumLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void GrowingTextEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyAppearance();
    else if (event->type() == QEvent::FontChange) {
        fitHeight();
        fitPlaceholder();
    }
    QPlainTextEdit::changeEvent(event);
}

void GrowingTextEdit::applyAppearance()
{
    // The card behind the field shows through; the text takes the appearance's colours.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, Palette::of(Palette::Color::text, colours));
    colours.setColor(QPalette::PlaceholderText, Palette::of(Palette::Color::muted, colours));
    if (colours != palette())
        setPalette(colours);
    viewport()->setAutoFillBackground(false);
}
