/*
 * Helpers for cash and walk-in patients: mapping a patient type to the search procedure's
 * argument, reading cash basis and senior status, checking and parsing registration data, building
 * calls to the add procedures, and saving cash charges. SaveCashCharges filters and checks the
 * exam lines, then in one transaction draws a request number through ctx and writes each line with
 * SaveChargeCall. The ctx value read before the draw is handed back when the transaction fails.
 */
#include "CashPatients.h"
#include "common/TypedNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "treatment/record/clsGlobal.h"

namespace CashPatients {

QString SearchArgument(const QString& typeCode)
{
    // I, O and W give 1, 2 and 3; any other code, lowercase included, gives an empty argument.
    if (typeCode == QLatin1String("I"))
        return QStringLiteral("1");
    if (typeCode == QLatin1String("O"))
        return QStringLiteral("2");
    if (typeCode == QLatin1String("W"))
        return QStringLiteral("3");
    return QString();
}

db::SpCall SearchCall(const QString& name, const QString& argument)
{
    return db::SpCall(QStringLiteral("CLINICAL_AREA..sp_Get_PTCashPatient"), { name, argument });
}

bool IsNumeric(const QString& text)
{
    // Empty text is not numeric; otherwise every character must be a digit, so signs, blanks and
    // decimal points fail.
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

bool OnCashBasis(db::Connection& conn, const QString& admissionNumber)
{
    // An admission number that is not all digits is taken as cash basis without a query.
    if (!IsNumeric(admissionNumber.trimmed()))
        return true;
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT TOP 1 OkeyDI FROM patient_data..tbPatient2 WHERE Idnum = ?"), { admissionNumber.trimmed() });
    // No row, or OkeyDI 0, means not on cash basis.
    return !rs.EOF_() && rs.Int(QStringLiteral("OkeyDI")) != 0;
}

bool IsSeniorCitizen(db::Connection& conn, const QString& hospitalNumber)
{
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT SeniorCitizen FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                                    { hospitalNumber.trimmed() });
    return !rs.EOF_() && rs.Int(QStringLiteral("SeniorCitizen")) != 0;
}

int AgeInYears(const QDate& born, const QDate& today)
{
    // An invalid or future birth date gives 0 rather than a negative age.
    if (!born.isValid() || born > today)
        return 0;
    int years = today.year() - born.year();
    // A birthday not yet reached this year takes one year off: one day before a 24th birthday,
    // years is 24 and becomes 23.
    if (today < born.addYears(years))
        --years;
    return years;
}

bool ParseBirthDate(const QString& text, QDate* date)
{
    *date = QDate();
    QString bare = text;
    bare.remove(QLatin1Char(' '));
    // A blank field, or one holding only its two slashes, is accepted as no date, and the output
    // stays null.
    if (bare.isEmpty() || bare == QLatin1String("//"))
        return true;
    const QDate d = QDate::fromString(bare, QStringLiteral("MM/dd/yyyy"));
    // Spaces were removed first, so a padded date still parses; a future date is refused.
    if (!d.isValid() || d > QDate::currentDate())
        return false;
    *date = d;
    return true;
}

QString CheckRegistration(const Registration& r)
{
    if (r.lastName.trimmed().isEmpty() || r.firstName.trimmed().isEmpty())
        return NamesMissingMessage;
    QDate born;
    if (!ParseBirthDate(r.birthDate, &born))
        return BadBirthDateMessage;
    return QString();
}

db::SpCall AddCashPatientCall(const Registration& r)
{
    return db::SpCall(QStringLiteral("CLINICAL_AREA..sp_Add_PTCashPatient"),
                      { r.lastName, r.firstName, r.middleName, r.street, r.barangay, r.zipCode, r.birthDate, r.age,
                        r.sex, r.civilCode });
}

db::SpCall AddWalkInCall(const Registration& r)
{
    // Same registration values as AddCashPatientCall, in this procedure's own parameter order.
    return db::SpCall(QStringLiteral("PATIENT_DATA..spAddCashPatient"),
                      { r.lastName, r.firstName, r.middleName, r.civilCode, r.sex, r.birthDate, r.age, r.street,
                        r.barangay, r.zipCode });
}

QString CivilStatusText(const QString& code)
{
    static const char* const texts[] = { "CHILD", "SINGLE", "MARRIED", "WIDOW", "SEPARATED", "DIVORCED" };
    bool ok = false;
    const int i = code.trimmed().toInt(&ok);
    // Codes 0 to 5 index the texts; anything else, or text that is no number, gives an empty
    // string.
    if (!ok || i < 0 || i > 5)
        return QString();
    return QString::fromLatin1(texts[i]);
}

db::SpCall SaveChargeCall(const CashCharges& c, const ExamLine& line, const QString& requestNumber)
{
    // Amount and quantity go as read; the type is the fixed "C".
    return db::SpCall(QStringLiteral("Velmora..spKidney_SaveHemoCashPatient"),
                      { c.hospitalNumber, c.admissionNumber, line.code, TypedNumbers::AsRead(line.amount),
                        TypedNumbers::AsRead(line.quantity), c.employeeCode,
                        QStringLiteral("C"), c.room, c.doctorId, c.orNumber, c.unitCode, requestNumber });
}

bool SaveCashCharges(db::Connection& conn, clsGlobal& ctx, const CashCharges& c, QString* error)
{
    QList<ExamLine> lines;
    // Lines without an item code are dropped before any check.
    for (const ExamLine& l : c.lines)
        if (!l.code.trimmed().isEmpty())
            lines << l;
    if (lines.isEmpty()) {
        if (error)
            *error = BlankChargesMessage;
        return false;
    }
    // A figure the bill could not hold goes no further.
    for (int i = 0; i < lines.size(); ++i)
        for (const auto& [text, what] : { std::pair{ lines[i].quantity, QStringLiteral("a quantity") },
                                          std::pair{ lines[i].amount, QStringLiteral("an amount") } })
            if (!text.trimmed().isEmpty())
                if (const QString r = TypedNumbers::LineRefusal(i + 1, text, what); !r.isEmpty()) {
                    // The reported line number is the place among coded lines, not in the grid.
                    if (error)
                        *error = r;
                    return false;
                }
    // Read before the draw so a failed transaction can hand the old value back to strHnumber.
    const QString before = ctx.strHnumber();
    const bool saved = db::runInTransaction(
        conn,
        [&] {
            // The request number is read back through strHnumber after strHemoRequesNum runs, and
            // every line is written with it.
            ctx.strHemoRequesNum();
            const QString request = ctx.strHnumber();
            for (const ExamLine& l : lines)
                conn.Execute(SaveChargeCall(c, l, request));
        },
        error);
    if (!saved)
        ctx.strHnumber(before);
    return saved;
}

} // namespace CashPatients
