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

// The demo's "C...K" slip counters start apart, as a hospital's do: the unit's
// counter (charge slips and receivables) goes on after the demo's slips from
// C1001K, the nurses' own series start at C5001K, C6001K and C7001K, and the
// paid requests at this number.
constexpr int kPaidRequestFirstSlip = 20001;

} // namespace hisdb::demo
