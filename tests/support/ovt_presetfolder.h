#pragma once

#include <QStringList>

// The preset store's folder as the views' fixtures look at it.
namespace ovt::test {

// The folder (PresetManager::presetsFolder()) removed with all in it; true when it is gone. The store
// keeps what it loaded until its refresh().
bool clearPresetFolder();
// The files below the folder, hidden ones too, as paths relative to it, sorted.
QStringList presetFolderFiles();

} // namespace ovt::test
