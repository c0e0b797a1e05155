/*
 * Hands HemoMain and its component class name to TQ_COMPONENT.
 */
#include "HemoMain.h"

TQ_COMPONENT(HemoMain, "Halvern.clshemomain");
