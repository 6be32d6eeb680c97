/*
 * Gives the destructor declared in the header its default body.
 */
#include "study/documentfactory.h"

DocumentFactory::~DocumentFactory() = default;
