#pragma once

#include <QtCore/qglobal.h>

// The DICOM reader's library (libOVT_Dicom.so) exports what carries this.
#if defined(OVT_DICOM_LIBRARY)
#define OVT_DICOM_EXPORT Q_DECL_EXPORT
#else
#define OVT_DICOM_EXPORT Q_DECL_IMPORT
#endif
