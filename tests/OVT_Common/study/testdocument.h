/*
 * Gives the study tests two small document classes, told apart by a magic number and a type
 * string, and a factory that turns either key back into a new object. The payload is one string,
 * which shows up in the preview. Two public switches let a test break a save at different stages:
 * one spoils the stream during the custom save, the other arms a commit failure while the preview
 * is fetched.
 */
#pragma once

// A small analysis document and the factory that makes it, standing in for a plug-in's.

#include "plugin/documentfactory.h"
#include "archive/ovt_storage.h"
#include "ovt_testsupport.h"
#include "study/studydocument.h"

#include <QDataStream>
#include <QDateTime>
#include <QImage>
#include <QSqlQuery>

class TestDocument : public StudyDocument
{
    Q_OBJECT
    Q_INTERFACES(StudyDocument)
    Q_PROPERTY(QString measurement READ measurement WRITE setMeasurement NOTIFY measurementChanged)

public:
    static constexpr quint32 magic = 0x7E57D0C1;
    static QString type() { return QStringLiteral("TEST_DOCUMENT"); }

    explicit TestDocument(QObject* parent = nullptr)
        : StudyDocument(parent, -1, -1, -1, -1, QImage(), QDateTime::currentDateTimeUtc(),
                        QDateTime::currentDateTimeUtc(), false)
    {
    }

    QString measurement() const { return m_measurement; }
    void setMeasurement(const QString& value)
    {
        m_measurement = value;
        emit measurementChanged();
    }
    // Makes the data file unwritable: the stream reports a failed write.
    bool failWrite = false;
    // Makes the commit of the save fail.
    bool failCommit = false;

    quint32 getClassMagic() const override { return magic; }
    quint32 getClassVersion() const override { return 1; }
    QString getDocumentType() const override { return type(); }
    QString getDocumentFriendlyType() const override { return QStringLiteral("Test document"); }
    QString getPreview() override
    {
        // Armed while the preview is fetched, so the switch takes effect on a save that asks for
        // the preview before it commits.
        if (failCommit)
            ovt::test::failNextCommit();
        return QStringLiteral("<p>") + m_measurement + QStringLiteral("</p>");
    }
    QDataStream& CustomSave(QDataStream& stream) const override
    {
        // A QDataStream keeps its first error status until it is reset, so the caller still finds
        // the failure after this returns.
        if (failWrite)
            stream.setStatus(QDataStream::WriteFailed);
        return stream;
    }

signals:
    void measurementChanged();

private:
    QString m_measurement;
};

// A second class, so that the factory's choice by type shows.
class OtherTestDocument : public TestDocument
{
    Q_OBJECT

public:
    // Static members are not virtual: the inherited getClassMagic() would still return 0x7E57D0C1,
    // so new constants need the overrides below as well.
    static constexpr quint32 magic = 0x7E57D0C2;
    static QString type() { return QStringLiteral("OTHER_TEST_DOCUMENT"); }
    using TestDocument::TestDocument;
    quint32 getClassMagic() const override { return magic; }
    QString getDocumentType() const override { return type(); }
};

class TestDocumentFactory : public QObject, public DocumentFactory
{
    Q_OBJECT
    Q_INTERFACES(DocumentFactory)

public:
    StudyDocument* createPluginStudyDocument(uint classMagic) const override
    {
        // An unknown key gives nullptr. A new document has no parent, so the caller has to take
        // ownership of it.
        if (classMagic == TestDocument::magic)
            return new TestDocument;
        if (classMagic == OtherTestDocument::magic)
            return new OtherTestDocument;
        return nullptr;
    }
    StudyDocument* createPluginStudyDocument(const QString& documentType) const override
    {
        if (documentType == TestDocument::type())
            return new TestDocument;
        if (documentType == OtherTestDocument::type())
            return new OtherTestDocument;
        return nullptr;
    }
};
