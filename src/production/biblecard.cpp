// The cast and location cards.
#include "production/biblecard.h"

#include "widgets/scenechips.h"
#include "widgets/studiowidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace StudioWidgets;

// Builds the fixed frame once: heading and buttons side by side in a top row, with the column left
// open below for the chips. Texts, buttons and chips can change later without rebuilding it.
BibleCard::BibleCard(const QStringList &texts, Qt::Alignment buttons, QWidget *parent)
    : CardFrame(Palette::Color::card, 8, Palette::Color::line, parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(10);
    auto *top = new QHBoxLayout;

    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    m_title = new Label(QString(), Palette::Color::text, this);
    m_title->setFont(titleFont(18));
    // A long name is cut on its one line with an ellipsis, and shown whole in the tip.
    m_title->setElided(true);
    heading->addWidget(m_title);
    m_counts = new Label(QString(), Palette::Color::muted, this);
    m_counts->setFont(systemFont(11));
    heading->addWidget(m_counts);
    m_summary = new Label(QString(), Palette::Color::amber, this);
    m_summary->setFont(systemFont(11));
    m_summary->setLineLimit(2);
    heading->addWidget(m_summary);
    top->addLayout(heading, 1);
    // Needs only the three labels, so it can run before the button column exists. An empty list is
    // fine and leaves the summary hidden.
    setTexts(texts);

    m_buttons = new QVBoxLayout;
    m_buttons->setSpacing(6);
    top->addLayout(m_buttons);
    // The column of buttons keeps its own height, placed against the heading's.
    top->setAlignment(m_buttons, buttons & Qt::AlignVertical_Mask);
    m_column->addLayout(top);
}

// A missing entry reads as an empty string, so a short list clears the remaining labels. Each
// label is touched only when its text differs, which spares layout work when a card is filled
// again.
void BibleCard::setTexts(const QStringList &texts)
{
    if (m_title->text() != texts.value(0))
        m_title->setText(texts.value(0));
    if (m_counts->text() != texts.value(1))
        m_counts->setText(texts.value(1));
    const QString summary = texts.value(2);
    if (m_summary->text() != summary)
        m_summary->setText(summary);
    // isHidden() reads the label's own flag; isVisible() would also be false while the card itself
    // is not on screen.
    if (m_summary->isHidden() != summary.isEmpty())
        m_summary->setHidden(summary.isEmpty());
}

QPushButton *BibleCard::addButton(const QString &title, const QString &objectName, std::function<void()> action)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(objectName);
    button->setFont(systemFont(11));
    // The connection owns its copy of the action and ends with the card or the button.
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    m_buttons->addWidget(button, 0, Qt::AlignRight);
    return button;
}

void BibleCard::addChips(const QList<ScriptScene> &scenes, std::function<void(const ScriptScene &)> open)
{
    m_chips = new SceneChips(scenes, std::move(open), this);
    m_column->addWidget(m_chips);
}

// None and an empty list differ: none hides the row and leaves its old scenes in place, while an
// empty list keeps the row shown without chips.
void BibleCard::setChips(const std::optional<QList<ScriptScene>> &scenes)
{
    if (!m_chips)
        return;
    if (scenes && m_chips->scenes() != *scenes)
        m_chips->setScenes(*scenes);
    if (m_chips->isHidden() != !scenes)
        m_chips->setHidden(!scenes);
}
