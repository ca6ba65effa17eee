#pragma once

#include <QList>
#include <QString>

#include <optional>

// The rewrite tool's two modes; the rewrite command carries one to say which to open.
enum class RewriteMode { replace, rename };

QString rawValue(RewriteMode mode);
std::optional<RewriteMode> parseRewriteMode(const QString &raw);
const QList<RewriteMode> &allRewriteModes();
