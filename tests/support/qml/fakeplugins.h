#pragma once

#include <QMutex>
#include <QObject>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUuid>

namespace ovt::test {

// An analysis plug-in as QML sees one: the operations of the plug-in interface the views call.
// QML type FakePlugin of "OVTTest" 1.0.
class FakePlugin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString uuid MEMBER m_uuid NOTIFY uuidChanged)
    Q_PROPERTY(QString settingsFile MEMBER m_settingsFile NOTIFY settingsFileChanged)

public:
    using QObject::QObject;

    Q_INVOKABLE QUuid getPluginUUID() const;
    Q_INVOKABLE QString getPluginName() const;
    // The URL of its settings view: `settingsFile`.
    Q_INVOKABLE QString getPluginSettingsQMLFile() const;

signals:
    void nameChanged();
    void uuidChanged();
    void settingsFileChanged();

private:
    QString m_name;
    QString m_uuid;
    QString m_settingsFile;
};

// What the fake "plugins" image provider was asked for, published as `pluginIcons`.
class PluginIconRequests : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void record(const QString& id, const QSize& requestedSize);

    Q_INVOKABLE int count() const;
    Q_INVOKABLE QString lastId() const;
    Q_INVOKABLE QSize lastSize() const;
    Q_INVOKABLE void clear();

private:
    mutable QMutex m_mutex;
    int m_count = 0;
    QString m_lastId;
    QSize m_lastSize;
};

// The image provider "plugins" of the main window: "image://plugins/<uuid>" and "image://plugins/<position>"
// give a round icon of the requested size for any UUID but the null one and any position from 0 on, an
// empty image for anything else.
class FakePluginIcons : public QQuickImageProvider
{
public:
    explicit FakePluginIcons(PluginIconRequests* requests);

    QImage requestImage(const QString& encodedId, QSize* size, const QSize& requestedSize) override;

private:
    PluginIconRequests* m_requests;
};

} // namespace ovt::test
