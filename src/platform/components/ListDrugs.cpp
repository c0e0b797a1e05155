/*
 * Hands the plain drug pick list and its class name to TQ_COMPONENT.
 */
#include "ListDrugs.h"

TQ_COMPONENT(components::ListDrugs, "Sorrelin.clsListDrugs");
