#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

class OVTPluginInterface;

namespace ovt::test {

// The program's plug-in manager as the views reach it (`pluginManager`), over the plug-ins a test's main
// gives: `plugins` in the order they were added, a plug-in by its UUID or its study type, and the
// plug-in a study export folder names.
class TestPluginManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList plugins READ plugins CONSTANT)

public:
    explicit TestPluginManager(QObject* parent = nullptr);

    void addPlugin(OVTPluginInterface* plugin);
    QList<OVTPluginInterface*> pluginList() const;

    QVariantList plugins() const;
    Q_INVOKABLE OVTPluginInterface* getPlugin(const QString& uuid) const;
    Q_INVOKABLE OVTPluginInterface* getPluginByType(const QString& type) const;
    Q_INVOKABLE QVariant pluginForStudyImport(const QUrl& studyUrl) const;

private:
    QList<QPointer<OVTPluginInterface>> m_plugins;
};

} // namespace ovt::test
