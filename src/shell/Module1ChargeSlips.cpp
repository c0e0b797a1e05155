// Module1's charge slip number check.
#include "Module1.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SpCall.h"
#include "shell/Global.h"

namespace Module1 {

bool IsChargeSlipVerified(const QString& slipNumber)
{
    if (!Global::DbConnection)
        throw db::DbError(QStringLiteral("There is no database connection."));
    return !Global::DbConnection
                ->Execute(db::SpCall(QStringLiteral("laboratory..Verifiy_Chargeslip"), { slipNumber.trimmed() }))
                .EOF_();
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

QString DrawSlipNumber(db::Connection& conn, const std::function<qint64()>& drawCounter, const QString& suffix,
                       const QString& road)
{
    for (int i = 0; i < kMaxSkippedSlipNumbers; ++i) {
        const QString slip = QStringLiteral("C") + QString::number(drawCounter() - 1) + suffix;
        if (ClaimSlipNumber(conn, slip, road))
            return slip;
    }
    throw db::DbError(QStringLiteral("No unused charge slip number was found after %1 tries.").arg(kMaxSkippedSlipNumbers));
}

} // namespace Module1
