// The cast and location cards.
#include "production/biblecard.h"

#include "widgets/scenechips.h"
#include "widgets/studiowidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace StudioWidgets;

BibleCard::BibleCard(const QStringList &texts, Qt::Alignment buttons, QWidget *parent)
    : CardFrame(Palette::Color::card, 8, Palette::Color::line, parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 14, 14, 14);
    m_column->setSpacing(10);
    auto *top = new QHBoxLayout;

    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    auto *title = new Label(texts.value(0), Palette::Color::text, this);
    title->setFont(titleFont(18));
    heading->addWidget(title);
    auto *counts = new Label(texts.value(1), Palette::Color::muted, this);
    counts->setFont(systemFont(11));
    heading->addWidget(counts);
    if (!texts.value(2).isEmpty()) {
        auto *summary = new Label(texts.value(2), Palette::Color::amber, this);
        summary->setFont(systemFont(11));
        summary->setLineLimit(2);
        heading->addWidget(summary);
    }
    top->addLayout(heading, 1);

    m_buttons = new QVBoxLayout;
    m_buttons->setSpacing(6);
    top->addLayout(m_buttons);
    // The column of buttons keeps its own height, placed against the heading's.
    top->setAlignment(m_buttons, buttons & Qt::AlignVertical_Mask);
    m_column->addLayout(top);
}

QPushButton *BibleCard::addButton(const QString &title, const QString &objectName, std::function<void()> action)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(objectName);
    button->setFont(systemFont(11));
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    m_buttons->addWidget(button, 0, Qt::AlignRight);
    return button;
}

void BibleCard::addChips(const QList<ScriptScene> &scenes, std::function<void(const ScriptScene &)> open)
{
    m_column->addWidget(new SceneChips(scenes, std::move(open), this));
}
