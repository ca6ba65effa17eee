// The content-unavailable view of the production tabs.
#include "widgets/unavailableview.h"

#include <QVBoxLayout>

using namespace StudioWidgets;

UnavailableView::UnavailableView(const QString &symbol, const QString &title, const QString &description,
                                 QWidget *parent)
    : Fill(Palette::Color::canvas, parent)
{
    setObjectName(QStringLiteral("unavailable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(8);
    // This stretch and the equal one after the description share the spare height, which keeps the
    // group centred vertically whatever the number of visible labels.
    column->addStretch(1);
    m_symbol = new Symbol(symbol, Palette::Color::muted, 34, this);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    m_title = new Label(title, Palette::Color::text, this);
    m_title->setObjectName(QStringLiteral("unavailableTitle"));
    m_title->setFont(systemFont(18, QFont::DemiBold));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    m_description = new Label(description, Palette::Color::muted, this);
    m_description->setObjectName(QStringLiteral("unavailableText"));
    m_description->setFont(systemFont(12));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    // A hidden widget takes no room in the layout, so without a description the symbol and title
    // are centred alone, with no blank line under them.
    m_description->setVisible(!description.isEmpty());
    column->addWidget(m_description);
    column->addStretch(1);
}

void UnavailableView::setContent(const QString &symbol, const QString &title, const QString &description)
{
    m_symbol->setSymbol(symbol, Palette::Color::muted);
    // The labels themselves hold the current texts, so they are what a new text is compared with,
    // and an unchanged one is not set again.
    if (m_title->text() != title)
        m_title->setText(title);
    if (m_description->text() != description)
        m_description->setText(description);
    // Set on each call, since a view built without a description has its label hidden until a text
    // arrives here.
    m_description->setVisible(!description.isEmpty());
}

QString UnavailableView::title() const
{
    return m_title->text();
}

QString UnavailableView::description() const
{
    return m_description->text();
}
