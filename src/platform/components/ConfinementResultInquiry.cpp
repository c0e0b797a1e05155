#include "ConfinementResultInquiry.h"

TQ_COMPONENT(components::ConfinementResultInquiry, "Lumetra.clsConfinementResults");
