// The row of one breakdown tag, shared by the breakdown form and the tagged items report.
#include "production/tagoccurrencerow.h"

#include "production/productionview.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace StudioWidgets;
using namespace Qt::StringLiterals;

// Builds the widgets once and fills them through setRow, which the constructor calls last, so the
// first showing and later updates take one path. The button and menu handlers read m_row when they
// fire, not the row passed at construction, so after setRow they act on the tag now shown. The
// text getters read the labels back instead of working the text out again.
TagOccurrenceRow::TagOccurrenceRow(ProductionView &production, const BreakdownTagRow &row, bool includeItem,
                                   QWidget *parent)
    : QWidget(parent)
    , m_production(production)
    , m_includeItem(includeItem)
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new Label(QString(), Palette::Color::text, this);
    m_title->setFont(systemFont(includeItem ? 12 : 11, QFont::DemiBold));
    m_title->setElided(true);
    texts->addWidget(m_title);
    m_excerpt = new Label(QString(), Palette::Color::muted, this);
    m_excerpt->setFont(systemFont(11));
    m_excerpt->setElided(true);
    texts->addWidget(m_excerpt);
    line->addLayout(texts, 1);

    // Symbol and text share one parent widget, so setRow shows or hides the mark with a single
    // call, and the layout gives it no room while hidden.
    m_review = new QWidget(this);
    auto *review = new QHBoxLayout(m_review);
    review->setContentsMargins(0, 0, 0, 0);
    review->setSpacing(4);
    review->addWidget(new Symbol(u"exclamationmark.circle"_s, Palette::Color::amber, 10, m_review));
    auto *reviewText = new Label(u"Needs Review"_s, Palette::Color::amber, m_review);
    reviewText->setFont(systemFont(10));
    review->addWidget(reviewText);
    line->addWidget(m_review);

    m_action = new QPushButton(this);
    m_action->setFont(systemFont(11));
    connect(m_action, &QPushButton::clicked, this, [this] {
        // Decided at the click from the current row by the same test that picks the button's text
        // in setRow, so text and action agree.
        if (m_row.needsReview())
            m_production.relinkTag(m_row);
        else
            m_production.openTag(m_row);
    });
    line->addWidget(m_action);

    m_menu = new QMenu(this);
    m_menu->addAction(u"Remove Tag\u2026"_s, this, [this] { m_production.requestRemoval(m_row); });
    m_more = new IconButton(u"ellipsis.circle"_s, QString(), 24, Palette::Color::muted, nullptr, this);
    m_more->setMenu(m_menu);
    m_more->setPopupMode(QToolButton::InstantPopup);
    line->addWidget(m_more);

    setRow(row);
}

void TagOccurrenceRow::setRow(const BreakdownTagRow &row)
{
    m_row = row;
    // With the item included, "Lantern" in a department whose raw value is "Props" reads "Lantern
    // · Props".
    const QString title = m_includeItem ? row.item.name + u" \u00B7 "_s + rawValue(row.item.department)
                                        : row.sceneLabel();
    // An unchanged text is not set again, so showing the same tag once more leaves the label
    // alone.
    if (m_title->text() != title)
        m_title->setText(title);
    const QString excerpt = u"\u201C"_s + row.tag.excerpt + u"\u201D"_s;
    if (m_excerpt->text() != excerpt)
        m_excerpt->setText(excerpt);
    const bool review = row.needsReview();
    m_review->setVisible(review);
    m_action->setText(review ? u"Relink"_s : u"Show in Script"_s);
    m_more->setLabel(u"Tag actions for "_s + row.item.name);
}

QString TagOccurrenceRow::title() const
{
    return m_title->text();
}

QString TagOccurrenceRow::excerpt() const
{
    return m_excerpt->text();
}

bool TagOccurrenceRow::showsNeedsReview() const
{
    // Asks isHidden because isVisible is also false while a parent is not on screen, which would
    // deny a mark that setRow did show.
    return !m_review->isHidden();
}
