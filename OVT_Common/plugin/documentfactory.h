#pragma once

#include "ovt_common_global.h"

#include <QObject>
#include <QString>

class StudyDocument;

// What a study needs of the plug-in that made it to load its documents: a new, parentless document
// of the plug-in's class by class magic or by document type; null for a class the plug-in does not
// know. The plug-in interface provides it; objects passed to StudyEntity::loadWithFactory must list
// it among their interfaces.
class OVT_COMMON_EXPORT DocumentFactory
{
public:
    virtual ~DocumentFactory();

    virtual StudyDocument* createPluginStudyDocument(uint classMagic) const = 0;
    virtual StudyDocument* createPluginStudyDocument(const QString& type) const = 0;
};

#define DocumentFactory_iid "org.orvanta.OVT.DocumentFactory/1.0"
Q_DECLARE_INTERFACE(DocumentFactory, DocumentFactory_iid)
