// The rules of the breakdown tag sheet: the items it offers, its prefill and when it may save.
#pragma once

#include "model/breakdowncatalog.h"

#include <QList>
#include <QString>

namespace TagSheet {

// The items of the department, sorted as a file browser sorts names (stable for equal names).
QList<BreakdownItem> existingItems(const QList<BreakdownItem> &items, BreakdownDepartment department);

struct Prefill {
    QString name;
    BreakdownDepartment department = BreakdownDepartment::props;
};
// The one item named like the excerpt (case ignored, accents counting) gives its name and
// department; otherwise the excerpt as it stands, in the department given.
Prefill prefill(const QString &excerpt, const QList<BreakdownItem> &items,
                BreakdownDepartment department = BreakdownDepartment::props);

// A name of nothing but white space and line ends cannot be saved.
bool canSave(const QString &name);

// Shown only from two matches up: "Link all 3 matches in this scene".
bool offersLinkAll(qsizetype matchCount);
QString linkAllLabel(qsizetype matchCount);

} // namespace TagSheet
