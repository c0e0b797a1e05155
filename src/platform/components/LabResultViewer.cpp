#include "LabResultViewer.h"

TQ_COMPONENT(components::LabResultViewer, "Corvane.LabResultViewer");
