#pragma once

// The report templates, style sheets and pictures of the FMD documents, in the Qt resources under
// ":/OVT_FMD_Vantor/" (the normal layout) and ":/OVT_FMD_Vantor_report/report_korumi/" (the partner
// layout). They live in the documents' static library: whoever links it (the plug-in, the tests)
// makes them available with this call, which may come more than once and from any thread.
namespace ovt::fmd {

void initReportResources();

} // namespace ovt::fmd
