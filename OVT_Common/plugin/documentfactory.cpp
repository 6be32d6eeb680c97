/*
 * Defines the interface's virtual destructor out of line, which anchors its vtable here.
 */
#include "plugin/documentfactory.h"

DocumentFactory::~DocumentFactory() = default;
