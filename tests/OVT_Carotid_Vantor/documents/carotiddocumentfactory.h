/*
 * Builds an empty carotid study document from either of two keys, a numeric class magic or a type
 * text. Both overloads cover the same three classes and answer null for anything else, so a
 * further class has to be added to both.
 */
#pragma once

// The carotid documents' factory, as the plug-in is one, for studies of the tests that load their
// documents without the plug-in.

#include "documents/ovtcarotiddocumentimt.h"
#include "documents/ovtcarotiddocumentplaque.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include "plugin/documentfactory.h"

#include <QObject>

namespace ovt::test {

class CarotidFactory : public QObject, public DocumentFactory
{
    Q_OBJECT
    Q_INTERFACES(DocumentFactory)

public:
    // Nothing here keeps a pointer to the new document, so the caller takes it over; null means
    // that the magic belongs to none of the three classes.
    StudyDocument* createPluginStudyDocument(uint classMagic) const override
    {
        switch (classMagic) {
        case OVTCarotidDocumentIMT::kClassMagic:
            return new OVTCarotidDocumentIMT;
        case OVTCarotidDocumentPlaque::kClassMagic:
            return new OVTCarotidDocumentPlaque;
        case OVTCarotidDocumentStiffnessAndIMT::kClassMagic:
            return new OVTCarotidDocumentStiffnessAndIMT;
        default:
            return nullptr;
        }
    }
    StudyDocument* createPluginStudyDocument(const QString& type) const override
    {
        if (type == OVTCarotidDocumentIMT::m_documentType)
            return new OVTCarotidDocumentIMT;
        if (type == OVTCarotidDocumentPlaque::m_documentType)
            return new OVTCarotidDocumentPlaque;
        if (type == OVTCarotidDocumentStiffnessAndIMT::m_documentType)
            return new OVTCarotidDocumentStiffnessAndIMT;
        return nullptr;
    }
};

} // namespace ovt::test
