#pragma once

#include <QString>

// The report templates and the style sheet of the carotid documents, in the resources of the plug-in
// under ":/OVT_Carotid_Vantor/". They live in a static library, whose resources a program or plug-in
// only holds once they are registered: every path asked for here registers them first.
namespace carotidreports {

// Registers the resources; once per process, from any thread.
void initResources();

// ":/OVT_Carotid_Vantor/" and the file name.
QString resourcePath(const QString& fileName);

// The style sheet that the three report templates share.
QString styleSheetPath();

} // namespace carotidreports
