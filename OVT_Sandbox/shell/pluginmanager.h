#pragma once

#include <QList>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>
#include <QVariant>

class OVTPluginInterface;
class QQmlContext;

// Loads the analysis plug-ins beside the program, registers each in the archive and keeps them in load
// order. Published as "pluginManager" and serves each plug-in's dashboard icon as the image provider
// "plugins" ("image://plugins/<position>" or "image://plugins/<uuid>"). The plug-in objects belong to
// their libraries, which stay loaded until the process ends.
class PluginManager : public QQuickImageProvider
{
    Q_OBJECT
    Q_PROPERTY(QVariantList plugins READ plugins NOTIFY pluginsChanged)

public:
    // Loads from `folder`; the program passes its own plug-in folder.
    explicit PluginManager(QQmlContext* context, const QString& folder = pluginFolder());

    // The installation's plug-in folder (BundleLayout).
    static QString pluginFolder();
    // `icon` fitted to `requested` the way the views ask for it (0 keeps the aspect ratio on that side).
    static QImage fitIcon(const QImage& icon, const QSize& requested);

    void loadPlugins(QQmlContext* context, const QString& folder);
    bool loadPlugin(OVTPluginInterface* plugin, QQmlContext* context);

    QVariantList plugins() const;
    Q_INVOKABLE OVTPluginInterface* getPlugin(const QString& uuid) const;
    Q_INVOKABLE OVTPluginInterface* getPluginByType(const QString& type) const;
    Q_INVOKABLE QVariant pluginForStudyImport(const QUrl& studyUrl) const;

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // For the program's quit: every plug-in's running study creation or conversion cancelled and
    // waited for (OVTPluginInterface::cancelJobsForQuit).
    void cancelJobsForQuit();

public slots:
    void unloadPlugins();

signals:
    void pluginsChanged();

private:
    QList<OVTPluginInterface*> m_plugins;
};
