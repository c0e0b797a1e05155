#pragma once
#include <QString>
#include <QVariant>

// Small lookups and text helpers that windows of several areas call.

namespace Global {
// The inventory type of a stock location ("C" marks central supply), "" when the
// location is unknown or has none.
QString GetInventoryType(const QString& locationId);
} // namespace Global

namespace Module1 {
// Whether a reference (charge slip) number already stands in billing or stock.
bool RefNumExists(const QString& refNum);
// Whether department `deptCode` has cleared admission `admissionNumber`.
bool IsDepartmentCleared(const QString& admissionNumber, const QString& deptCode);
// A null value becomes one blank, anything else its text; the argument is replaced
// by the result, which is also returned.
QString NullToSpace(QVariant& value);
// Mode 1: the trimmed text left-aligned in a field of `width` (a text as wide or
// wider is returned as passed); any other mode gives "".
QString PadLeft(const QString& text, short width, short mode);
} // namespace Module1
