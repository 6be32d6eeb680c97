#include "plugin/carotiddocumenttypes.h"

#include "documents/ovtcarotiddocumentimt.h"
#include "documents/ovtcarotiddocumentplaque.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include <QQmlEngine>

namespace {

template <class Document>
CarotidDocumentType entry()
{
    return {Document::m_documentType,
            Document::m_documentFriendlyType,
            Document::kClassMagic,
            Document::m_supportedFiles,
            []() -> StudyDocument* { return new Document(nullptr); },
            [] { qmlRegisterType<Document>("Nuvrel", 1, 0, Document::staticMetaObject.className()); }};
}

} // namespace

namespace CarotidDocumentTypes {

const QList<CarotidDocumentType>& all()
{
    static const QList<CarotidDocumentType> table = {
        entry<OVTCarotidDocumentStiffnessAndIMT>(),
        entry<OVTCarotidDocumentIMT>(),
        entry<OVTCarotidDocumentPlaque>(),
    };
    return table;
}

QStringList types()
{
    QStringList names;
    for (const CarotidDocumentType& kind : all())
        names.append(kind.type);
    return names;
}

QStringList friendlyTypes()
{
    QStringList names;
    for (const CarotidDocumentType& kind : all())
        names.append(kind.friendlyType);
    return names;
}

QStringList typesForExtension(const QString& fileExt)
{
    // Qt compares a null text equal to the empty one: no extension finds the empty entry.
    const QString wanted = fileExt.toUpper();
    QStringList names;
    for (const CarotidDocumentType& kind : all()) {
        if (kind.extensions.contains(wanted))
            names.append(kind.type);
    }
    return names;
}

StudyDocument* create(quint32 classMagic)
{
    for (const CarotidDocumentType& kind : all()) {
        if (kind.classMagic == classMagic)
            return kind.create();
    }
    return nullptr;
}

StudyDocument* create(const QString& type)
{
    for (const CarotidDocumentType& kind : all()) {
        if (kind.type == type)
            return kind.create();
    }
    return nullptr;
}

void registerQmlTypes()
{
    for (const CarotidDocumentType& kind : all())
        kind.registerQmlType();
}

} // namespace CarotidDocumentTypes
