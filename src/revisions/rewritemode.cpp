/*
 * Turns the rewrite modes into text and back, parsing only among the modes in allRewriteModes(),
 * so a new mode needs an entry there and a case in rawValue.
 */
#include "revisions/rewritemode.h"

#include "model/common.h"

QString rawValue(RewriteMode mode)
{
    switch (mode) {
    case RewriteMode::replace: return QStringLiteral("Find & Replace");
    case RewriteMode::rename: return QStringLiteral("Rename Character");
    }
    return {};
}

std::optional<RewriteMode> parseRewriteMode(const QString &raw)
{
    return parseAmong(allRewriteModes(), raw);
}

const QList<RewriteMode> &allRewriteModes()
{
    static const QList<RewriteMode> all{RewriteMode::replace, RewriteMode::rename};
    return all;
}
