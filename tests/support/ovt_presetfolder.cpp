/*
 * Works directly on the files on disk, not through the preset store.
 */
#include "ovt_presetfolder.h"

#include "media/presetmanager.h"

#include <QDir>
#include <QDirIterator>

namespace ovt::test {

bool clearPresetFolder()
{
    QDir folder(PresetManager::presetsFolder());
    // A folder that does not exist counts as cleared.
    return !folder.exists() || folder.removeRecursively();
}

QStringList presetFolderFiles()
{
    const QDir folder(PresetManager::presetsFolder());
    QStringList files;
    QDirIterator it(folder.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(folder.relativeFilePath(it.next()));
    // Directory iteration has no fixed order, so sorting makes lists comparable.
    files.sort();
    return files;
}

} // namespace ovt::test
