#pragma once
// Small conversions the demo seeders share.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace hisdb::demo {

// The moment the demo folder is made (seedDemoData's): no row of the demo is
// stamped later. What happened "a while ago" is placed back from it.
QDateTime madeAt();
// The unit's last whole working day before the folder is made, which the
// seeders lay out as today: the folder's own day when it is made after that
// day's work is over, else the day before. Every stamp a seeder places from it
// lies before the end of that day's work.
QDate workday();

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
// The official receipt of an out-patient that paid for a package, still to be
// processed by the unit.
inline constexpr const char* kPackageReceipt = "OR0250104";

} // namespace hisdb::demo
