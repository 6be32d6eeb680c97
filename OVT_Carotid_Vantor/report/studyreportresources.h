#pragma once

// The built-in report set of the whole-study report under ":/OVT_Carotid_Vantor/report_vantor/". It
// lives in a static library, whose resources a plug-in or program only holds once registered.
namespace studyreportresources {

// Registers the resources; once per process, from any thread.
void initResources();

} // namespace studyreportresources
