// Module1's charge slip numbers: whether a number is in use, and the draw.
#include "Module1.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "shell/Global.h"
#include <QSet>

namespace Module1 {

namespace {

// Every place a road keeps its slip number. The hospital's bill lines and
// stock card first, as the numbering has always looked; then the unit's log
// book (charge slips, paid requests), the cash receipts (paid requests), the
// charge lines themselves (the unit's, and the nursing stations' that
// receivables and paid requests post), the package contents the program
// posted, and the register of every number the program's draws handed out.
// The hospital's own slip verification is asked as well (IsChargeSlipVerified):
// it may look where the program does not, but a number is never taken on its
// word alone. Each with "%1" for the list of values looked up.
const char* const kSlipHolders[] = {
    "Select Refnum From BILLING..tbBillDailyBill Where Refnum IN (%1)",
    "Select Refnum From BILLING..tbBillOPDailyOut Where Refnum IN (%1)",
    "Select Refnum From INVENTORY..tbInvStockcard Where Refnum IN (%1)",
    "Select Refnum From Velmora..tbvelmoraLogbook Where Refnum IN (%1)",
    "Select refnum From BILLING..tbCashCommunication Where refnum IN (%1)",
    "Select RefNum From Velmora..tbKidneyCharges Where RefNum IN (%1)",
    "Select RefNum From STATION..tbNursePatientCharges Where RefNum IN (%1)",
    "Select RefNum From Velmora..tq_PostedPackageContent Where RefNum IN (%1)",
    "Select RefNum From Velmora..tq_SlipNumber Where RefNum IN (%1)",
};

// The numbers among `count` values that stand in any of the holders; the same
// values are bound once per holder.
QString slipsInUseSql(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    const QString list = marks.join(QLatin1Char(','));
    QStringList parts;
    for (const char* h : kSlipHolders)
        parts << QString::fromLatin1(h).arg(list);
    return parts.join(QStringLiteral(" Union All "));
}

QVariantList repeatedForHolders(const QVariantList& values)
{
    QVariantList params;
    for (size_t i = 0; i < std::size(kSlipHolders); ++i)
        params += values;
    return params;
}

QString slipText(qint64 n, const QString& suffix) { return QStringLiteral("C") + QString::number(n) + suffix; }

// How many numbers one statement looks up: nine holders of 100 values stay
// well inside the server's limit of bound values per statement.
constexpr int kRun = 100;

} // namespace

bool RefNumExists(const QString& refNum) { return RefNumExists(*Global::DbConnection, refNum); }

bool RefNumExists(db::Connection& conn, const QString& refNum)
{
    return !conn.Execute(slipsInUseSql(1), repeatedForHolders({ refNum.trimmed() })).EOF_()
        || IsChargeSlipVerified(conn, refNum);
}

bool IsChargeSlipVerified(const QString& slipNumber)
{
    if (!Global::DbConnection)
        throw db::DbError(QStringLiteral("There is no database connection."));
    return IsChargeSlipVerified(*Global::DbConnection, slipNumber);
}

bool IsChargeSlipVerified(db::Connection& conn, const QString& slipNumber)
{
    return !conn.Execute(db::SpCall(QStringLiteral("laboratory..Verifiy_Chargeslip"), { slipNumber.trimmed() })).EOF_();
}

bool ClaimSlipNumber(db::Connection& conn, const QString& slipNumber, const QString& road)
{
    if (RefNumExists(conn, slipNumber))
        return false;
    // The register's key refuses a number that another workstation's save
    // entered meanwhile: that save is refused rather than sharing the number.
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tq_SlipNumber (RefNum, Road, DrawnOn) VALUES (?, ?, GETDATE())"),
                 { slipNumber.trimmed(), road });
    return true;
}

qint64 FirstUnusedSlipNumber(db::Connection& conn, qint64 from, const QString& suffix)
{
    const QString sql = slipsInUseSql(kRun);
    for (qint64 start = from;; start += kRun) {
        QVariantList values;
        for (int i = 0; i < kRun; ++i)
            values << slipText(start + i, suffix);
        QSet<QString> used;
        for (db::Recordset rs = conn.Execute(sql, repeatedForHolders(values)); !rs.EOF_(); rs.MoveNext())
            used.insert(rs.Text(0).trimmed().toUpper());
        // A number free where the program looks is asked of the hospital's
        // verification, which sees the charge lines of old slips whose other
        // rows were archived; each such number is a slip on file, so the
        // search ends however many stand there.
        for (int i = 0; i < kRun; ++i) {
            const QString slip = slipText(start + i, suffix);
            if (!used.contains(slip.toUpper()) && !IsChargeSlipVerified(conn, slip))
                return start + i;
        }
    }
}

qint64 NextSlipNumber(db::Connection& conn, const SlipCounter& counter, const QString& suffix)
{
    // The counter's table and column are the callers' own names, never input.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(counter.Column, counter.Table);
    if (!counter.WhereSql.isEmpty())
        sql += QStringLiteral(" WHERE ") + counter.WhereSql;
    db::Recordset rs = conn.Execute(sql, counter.WhereParams);
    if (rs.EOF_() || rs.IsNull(0))
        return -1;
    // The draw takes the counter's number when it is free, else the first free
    // one after it, both found by the same search.
    return FirstUnusedSlipNumber(conn, rs.Value(0).toLongLong(), suffix);
}

QString DrawSlipNumber(db::Connection& conn, const SlipCounter& counter, const QString& suffix, const QString& road,
                       const std::function<bool(const QString& slipNumber)>& alsoInUse)
{
    int refusedByCheck = 0;
    const auto take = [&](qint64 n) {
        const QString slip = slipText(n, suffix);
        if (alsoInUse && alsoInUse(slip)) {
            if (++refusedByCheck > kMaxRefusedSlipNumbers)
                throw db::DbError(QStringLiteral("No unused charge slip number was found after %1 tries.")
                                      .arg(kMaxRefusedSlipNumbers));
            return false;
        }
        return ClaimSlipNumber(conn, slip, road);
    };
    // The counter holds the next number: the draw answers the incremented
    // value, so the number handed out is the one before it.
    qint64 n = db::drawNumber(conn, counter.Table, counter.Column, counter.WhereSql, counter.WhereParams) - 1;
    if (take(n))
        return slipText(n, suffix);
    // Another road's numbers (or old slips) stand ahead of the counter: the
    // first free one is found in runs rather than drawn one by one, and the
    // counter moves past it in the same transaction. Should the save fail, the
    // rollback takes the counter back as well, which is sound: nothing was
    // handed out, and the next save finds the same free number the same way.
    do
        n = FirstUnusedSlipNumber(conn, n + 1, suffix);
    while (!take(n));
    db::raiseCounter(conn, counter.Table, counter.Column, n + 1, counter.WhereSql, counter.WhereParams);
    return slipText(n, suffix);
}

} // namespace Module1
