/*
 * Turns the vital-sign boxes' masked text into stored values, saves one reading as a single
 * procedure call inside a transaction, and lays out the reading history. BloodPressure and
 * Temperature check and tidy the entry before the caller builds a Reading. call turns that Reading
 * into the statement Save runs. ShowHistory rebuilds the history grid from a recordset, and
 * IsRateCharacter filters keystrokes for the two rate boxes.
 */
#include "VitalSigns.h"
#include "common/Formats.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FlexGrid.h"

namespace VitalSigns {

static QString withoutBlanks(QString t)
{
    t.remove(QLatin1Char(' '));
    return t;
}

static bool hasDigit(const QString& t)
{
    for (QChar c : t)
        if (c.isDigit())
            return true;
    return false;
}

std::optional<QString> BloodPressure(const QString& maskText)
{
    // Without a slash the text cannot be split into its two numbers, so it is refused.
    const int slash = maskText.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    const QString systolic = withoutBlanks(maskText.left(slash));
    const QString diastolic = withoutBlanks(maskText.mid(slash + 1));
    // Each side needs at least one digit. For example, "120/   " leaves an empty diastolic after
    // the blanks are removed, so it is refused.
    if (!hasDigit(systolic) || !hasDigit(diastolic))
        return std::nullopt;
    return systolic + QLatin1Char('/') + diastolic;
}

std::optional<QString> Temperature(const QString& maskText)
{
    QString t = withoutBlanks(maskText);
    if (!hasDigit(t))
        return std::nullopt;
    if (t.endsWith(QLatin1Char('.')))   // "37." typed without decimals
        t.chop(1);
    return t;
}

db::SpCall call(const Reading& r)
{
    return db::SpCall(QStringLiteral("STATION..Nurse_UpdateVitalSigns"),
                      { r.admissionNumber, Formats::RequestTime(r.takenAt), r.bloodPressure, r.temperature,
                        r.pulseRate, r.respiratoryRate, r.encoder });
}

bool Save(db::Connection& conn, const Reading& r, QString* error)
{
    return db::runInTransaction(conn, [&] { conn.Execute(call(r)); }, error);
}

void ShowHistory(ui::FlexGrid& grid, db::Recordset readings)
{
    grid.Clear();
    grid.setCols(7);
    grid.setRows(2);
    grid.setFormatString(HistoryFormat);
    grid.setColWidth(0, 1);
    const int widths[] = { 0, 1900, 1200, 1050, 1250, 950, 750 };
    for (int c = 1; c < 7; ++c)
        grid.setColWidth(c, widths[c] + grid.ColWidth(0));
    const char* const fields[] = { nullptr, "DATE / TIME", "BLOOD PRESSURE", "Temperature", "RESPIRATORY RATE",
                                   "PULSE RATE", "ENCODER" };
    for (; !readings.EOF_(); readings.MoveNext()) {
        const int r = grid.NextWriteRow();
        for (int c = 1; c < 7; ++c)
            grid.setTextMatrix(r, c, readings.Text(QString::fromLatin1(fields[c])));
    }
}

bool IsRateCharacter(int keyAscii)
{
    // The range check keeps non-ASCII and negative codes out of the QChar lookup; only digits, the
    // point and the blank pass.
    return keyAscii > 0 && keyAscii < 128 && QStringLiteral("1234567890. ").contains(QChar(keyAscii));
}

} // namespace VitalSigns
