#include "CodeSearch.h"

TQ_COMPONENT(components::CodeSearch, "Kestrin.clsCodeSearch");
