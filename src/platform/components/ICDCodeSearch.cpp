/*
 * Lets the user pick an ICD-10 code through a picker that the program installs in links(), then
 * reads that code's description on the session connection when that connection is open.
 */
#include "ICDCodeSearch.h"
#include "ComponentQuery.h"
#include "SessionConnection.h"
#include "platform/db/Connection.h"

TQ_COMPONENT(components::ICDCodeSearch, "Pellago.ICDCodeSearch");

namespace components {

// The typed text is taken literally: a % or _ in it is not a wildcard.
QString ICDCodeSearch::SearchQuery()
{
    return QStringLiteral("SELECT Description AS [DIAGNOSIS], ICDCode AS [ICD CODE] FROM BUILD_FILE..tbCoICD10 "
                          "WHERE Description LIKE '##%' ESCAPE '\\' OR ICDCode LIKE '##%' ESCAPE '\\' "
                          "ORDER BY Description");
}

ICDCodeSearch::Links& ICDCodeSearch::links()
{
    // One Links for the whole program, shared by every ICDCodeSearch; pickCode stays empty until
    // the program sets it.
    static Links l;
    return l;
}

bool ICDCodeSearch::ValidateICDCode()
{
    // Without an installed picker nothing can be picked.
    if (!links().pickCode)
        return false;
    const std::optional<QString> picked =
        links().pickCode(QStringLiteral("frmSearchICD"), QStringLiteral("ICD 10 Diagnosis Codes"), SearchQuery());
    if (!picked)
        return false;
    // The picked code is kept even when its description cannot be read: the description is cleared
    // first and stays "" when the connection is missing or closed or no row has the code.
    m_code = *picked;
    m_description.clear();
    if (m_connection && m_connection->IsOpen()) {
        db::Recordset rs = components::query(**m_connection,
            QStringLiteral("SELECT Description FROM BUILD_FILE..tbCoICD10 WHERE ICDCode = ?"), { m_code });
        if (!rs.EOF_())
            m_description = rs.Text(QStringLiteral("Description"));
    }
    return true;
}

} // namespace components
