#include "ResultInquiry.h"

TQ_COMPONENT(components::ResultInquiry, "Lumetra.clsResults");
