/*
 * Finds the reader's factory function in a separately loaded library and calls it to make a
 * reader.
 */
#include "dicom/dicommodule.h"

#include "dicom/dicomframereader.h"
#include "services/librarymodules.h"

namespace dicommodule {

namespace {

using NewReader = DicomFrameReader* (*)();

NewReader factory(const QString& file)
{
    // Nothing checks this cast at run time: the type must match the exported function, which has C
    // linkage and takes no arguments.
    return reinterpret_cast<NewReader>(ovt::moduleFunction(file, "ovt_newDicomFrameReader"));
}

} // namespace

QString moduleFile()
{
    return ovt::moduleBesideLibrary(QStringLiteral("libOVT_Dicom.so"));
}

std::unique_ptr<DicomFrameReader> newReader(const QString& file)
{
    const NewReader make = factory(file);
    return std::unique_ptr<DicomFrameReader>(make ? make() : nullptr);
}

std::unique_ptr<DicomFrameReader> newReader()
{
    return newReader(moduleFile());
}

} // namespace dicommodule
