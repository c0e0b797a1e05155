/*
 * Only invokes TQ_COMPONENT for the class, which defines no operations of its own.
 */
#include "StatementOfAccount.h"

TQ_COMPONENT(components::StatementOfAccount, "Drumlin.clsSOA");
