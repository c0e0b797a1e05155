/*
 * Registers CodeSearch for CreateObject and resolves the connection its look-ups run on.
 */
#include "CodeSearch.h"
#include "SessionConnection.h"

namespace components {

TQ_COMPONENT(CodeSearch, "Kestrin.clsCodeSearch");

db::Connection& CodeSearch::conn() const
{
    return componentConnection(m_direct, m_connection, QStringLiteral("code search"));
}

} // namespace components
