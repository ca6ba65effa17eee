// The empty state of a production tab or panel: a symbol, a title and an optional description.
#pragma once

#include "widgets/studiowidgets.h"

#include <QString>

// Fills the remaining height in place of an empty list, centred, in the muted colour.
class UnavailableView : public StudioWidgets::Fill {
public:
    UnavailableView(const QString &symbol, const QString &title, const QString &description = QString(),
                    QWidget *parent = nullptr);

    // Changes what is shown; the description hides when empty.
    void setContent(const QString &symbol, const QString &title, const QString &description = QString());
    QString title() const;
    QString description() const;

private:
    StudioWidgets::Symbol *m_symbol;
    StudioWidgets::Label *m_title;
    StudioWidgets::Label *m_description;
};
