#include "ICDCodeSearch.h"

TQ_COMPONENT(components::ICDCodeSearch, "Pellago.ICDCodeSearch");
