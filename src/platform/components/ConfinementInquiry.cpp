#include "ConfinementInquiry.h"

TQ_COMPONENT(components::ConfinementInquiry, "Lumetra.clsConfinement");
