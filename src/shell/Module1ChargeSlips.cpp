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

} // namespace Module1
