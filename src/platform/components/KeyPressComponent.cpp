/*
 * Hands the key-press component and its class name to TQ_COMPONENT.
 */
#include "KeyPressComponent.h"

TQ_COMPONENT(components::KeyPressComponent, "Tolvane.KeyPress");
