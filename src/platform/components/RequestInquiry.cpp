#include "RequestInquiry.h"

TQ_COMPONENT(components::RequestInquiry, "Lumetra.clsRequest");
