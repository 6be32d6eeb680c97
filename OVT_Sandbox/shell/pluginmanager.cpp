/*
 * Loads the plug-in libraries of a folder, records each new plug-in in the archive's table and
 * lets it publish its properties to QML. The resulting list serves the lookups by uuid, type and
 * position, the icon requests and the cancelling of jobs at quit. Loading happens in the
 * constructor and reads the archive's database, so the archive has to be open by then; the string
 * conversions are added only if the strings manager exists.
 */
#include "shell/pluginmanager.h"

#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"
#include "services/stringsmanager.h"
#include "shell/bundlelayout.h"
#include "plugin/ovtplugininterface.h"
#include "study/exportfolderplugin.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QPainter>
#include <QPluginLoader>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSqlQuery>
#include <QUuid>

PluginManager::PluginManager(QQmlContext* context, const QString& folder)
    : QQuickImageProvider(QQuickImageProvider::Image)
{
    // Published before the plug-ins load, so the name already exists in the context when their
    // registerProperties() runs.
    if (context)
        context->setContextProperty(QStringLiteral("pluginManager"), this);
    loadPlugins(context, folder);
}

QString PluginManager::pluginFolder()
{
    return BundleLayout::pluginFolder();
}

void PluginManager::loadPlugins(QQmlContext* context, const QString& folder)
{
    qDebug() << "plugins dir:" << folder;
    const QDir dir(folder);
    // Sorting by name without regard to case gives the same order at each start for the same
    // files. That order decides the positions used in icon addresses; a file that fails to load
    // takes no position. A missing folder gives an empty list.
    const QStringList files = dir.entryList({BundleLayout::pluginFilePattern()}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString& fileName : files) {
        // The loader's destructor does not unload the library, so the plug-in object outlives this
        // loop pass.
        QPluginLoader loader(dir.absoluteFilePath(fileName));
        QObject* root = loader.instance();
        if (!root) {
            qDebug().noquote() << QStringLiteral("QPluginLoader failed for ") + fileName + QStringLiteral(": ")
                                      + loader.errorString();
            continue;
        }
        auto* plugin = qobject_cast<OVTPluginInterface*>(root);
        if (!plugin) {
            qDebug().noquote() << QStringLiteral("Plugin interface does not match: ") + fileName;
            continue;
        }
        // QML may otherwise take ownership of a parentless object that an invokable such as
        // getPlugin() returns, and its garbage collector could delete the plug-in.
        QQmlEngine::setObjectOwnership(plugin, QQmlEngine::CppOwnership);
        if (loadPlugin(plugin, context))
            qDebug().noquote() << QStringLiteral("loaded plugin:") + fileName;
        if (StringsManager* strings = stringsManager()) {
            strings->addConversionEntry(plugin->getPluginType(), plugin->getPluginName());
            const QStringList types = plugin->getPluginDocumentTypes();
            const QStringList friendly = plugin->getPluginDocumentFriendlyTypes();
            // value(i) gives an empty string where the second list is shorter, while at(i) would
            // read out of range: with three types and two friendly names, the third type gets an
            // empty name.
            for (int i = 0; i < types.size(); ++i)
                strings->addConversionEntry(types.at(i), friendly.value(i));
        }
        m_plugins.append(plugin);
        emit pluginsChanged();
    }
}

bool PluginManager::loadPlugin(OVTPluginInterface* plugin, QQmlContext* context)
{
    // The braced text is the key stored in the table. Another format would not match existing
    // rows, and known plug-ins would be inserted again.
    const QString uuid = plugin->getPluginUUID().toString(QUuid::WithBraces);
    QSqlQuery select(*storage::db());
    if (!archive::runStatement(select, QStringLiteral("loadPlugin (SELECT)"),
                               QStringLiteral("SELECT uuid FROM plugins WHERE uuid = :uuid"),
                               {{QStringLiteral(":uuid"), uuid}}))
        return false;
    // A known uuid writes nothing, so the row keeps the name and version of its first
    // registration.
    if (select.next()) {
        plugin->registerProperties(context);
        return true;
    }
    const QString where = QStringLiteral("loadPlugin (INSERT)");
    QSqlQuery insert(*storage::db());
    // Prepared apart from its execution so that the statement can run twice with the same bound
    // values.
    if (!archive::prepareStatement(insert, where,
                                   QStringLiteral("INSERT INTO plugins (uuid, name, version) VALUES (:uuid, :name, "
                                                  ":version)")))
        return false;
    insert.bindValue(QStringLiteral(":uuid"), uuid);
    insert.bindValue(QStringLiteral(":name"), plugin->getPluginCode());
    insert.bindValue(QStringLiteral(":version"), plugin->getPluginVersionNumber());
    // The row is tried a second time before the plug-in is refused, as the program always has: a write
    // that met another connection's lock past the wait gets one more chance. Only the second failure
    // is logged.
    if (!insert.exec() && !archive::execStatement(insert, where))
        return false;
    plugin->registerProperties(context);
    return true;
}

QVariantList PluginManager::plugins() const
{
    QVariantList list;
    for (OVTPluginInterface* plugin : m_plugins)
        list.append(QVariant::fromValue(plugin));
    return list;
}

OVTPluginInterface* PluginManager::getPlugin(const QString& uuid) const
{
    if (uuid.isNull())
        return nullptr;
    // Comparing parsed values makes letter case and braces in the text irrelevant. Malformed text
    // parses to the null uuid, which matches no plug-in that has a real one.
    const QUuid wanted(uuid);
    for (OVTPluginInterface* plugin : m_plugins) {
        if (plugin->getPluginUUID() == wanted)
            return plugin;
    }
    return nullptr;
}

OVTPluginInterface* PluginManager::getPluginByType(const QString& type) const
{
    for (OVTPluginInterface* plugin : m_plugins) {
        if (plugin->getPluginType() == type)
            return plugin;
    }
    return nullptr;
}

QVariant PluginManager::pluginForStudyImport(const QUrl& studyUrl) const
{
    // Without a matching plug-in the variant holds a null pointer, which QML sees as null.
    return QVariant::fromValue(getPlugin(studyrecords::exportFolderPluginUuid(studyUrl)));
}

QImage PluginManager::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    Q_UNUSED(size)
    bool isPosition = false;
    // A uuid's hyphens keep it from reading as a number, so the two kinds of id cannot be
    // confused. With three plug-ins "2" is the last one, while "3" and "-1" give an empty image.
    const int position = id.toInt(&isPosition);
    const OVTPluginInterface* plugin = nullptr;
    if (isPosition)
        plugin = position >= 0 && position < m_plugins.size() ? m_plugins.at(position) : nullptr;
    else
        plugin = getPlugin(QUrl::fromPercentEncoding(id.toUtf8()));
    if (!plugin)
        return {};
    const QImage icon = plugin->getPluginDashboardIcon();
    if (icon.isNull())
        return {};
    return fitIcon(icon, requestedSize);
}

QImage PluginManager::fitIcon(const QImage& icon, const QSize& requested)
{
    const int w = requested.width();
    const int h = requested.height();
    // A negative side means that the view set no size; like 0 x 0 it leaves the icon unscaled.
    if (w < 0 || h < 0 || (w == 0 && h == 0))
        return icon;
    QImage scaled;
    QSize target;
    if (w == 0) {
        scaled = icon.scaledToHeight(h, Qt::SmoothTransformation);
        target = scaled.size();
    } else if (h == 0) {
        scaled = icon.scaledToWidth(w, Qt::SmoothTransformation);
        target = scaled.size();
    } else {
        // An icon of 100 x 50 asked for at 60 x 60 becomes 60 x 30 and is drawn 15 pixels down on
        // a transparent 60 x 60 image. Asked for at 120 x 60 it fits exactly and is returned at
        // once. With 0 x 25, handled above, it becomes 50 x 25.
        scaled = icon.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (scaled.size() == requested)
            return scaled;
        target = requested;
    }
    QImage fitted(target, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the margins around the icon have to be cleared.
    fitted.fill(Qt::transparent);
    QPainter painter(&fitted);
    painter.drawImage(QPointF((target.width() - scaled.width()) / 2.0, (target.height() - scaled.height()) / 2.0),
                      scaled);
    painter.end();
    return fitted;
}

void PluginManager::cancelJobsForQuit()
{
    for (OVTPluginInterface* plugin : std::as_const(m_plugins))
        plugin->cancelJobsForQuit();
}

void PluginManager::unloadPlugins()
{
    // Drops only the pointers; no plug-in is deleted. Lookups find nothing afterwards, and the
    // signal makes QML bindings read the empty list.
    m_plugins.clear();
    emit pluginsChanged();
    qDebug() << "unloadPlugins DONE";
}
