/*
 * Exports the marked symbols while the library itself is built and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(OVT_COMMON_LIBRARY)
#define OVT_COMMON_EXPORT Q_DECL_EXPORT
#else
#define OVT_COMMON_EXPORT Q_DECL_IMPORT
#endif
