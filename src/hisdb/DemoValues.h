#pragma once
// Small conversions the demo seeders share.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace hisdb::demo {

// A moment as the embedded databases keep it.
inline QString dt(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
// A literal's text (a null pointer gives a null text).
inline QString s(const char* text) { return QString::fromUtf8(text); }
inline QString t(const char* text) { return QString::fromUtf8(text); }
// A literal's text, or NULL for a null pointer.
inline QVariant orNull(const char* text) { return text ? QVariant(QString::fromUtf8(text)) : QVariant(); }

} // namespace hisdb::demo
