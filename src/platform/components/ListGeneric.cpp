#include "ListGeneric.h"

TQ_COMPONENT(components::ListGeneric, "Cindral.clsListGeneric");
