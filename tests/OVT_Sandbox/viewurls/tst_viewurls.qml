import QtQuick
import QtTest

// The views loaded by URL: each URL the shipped plug-ins return, and each file the program's screens
// and the common module load by name, is in the resources under that URL and loads without error,
// as a Loader or Qt.createComponent in the program loads it.
TestCase {
    name: "ViewUrls"

    function plugin(code) {
        const plugins = pluginManager.plugins
        for (let i = 0; i < plugins.length; ++i) {
            if (plugins[i].getPluginCode() === code)
                return plugins[i]
        }
        fail("no plug-in " + code)
    }

    function load(url) {
        const component = Qt.createComponent(url)
        verify(component, url)
        compare(component.status, Component.Ready, url + ": " + component.errorString())
        component.destroy()
    }

    // The URLs the plug-ins give, as the program asks for them.
    function test_pluginViews_data() {
        const carotid = "qrc:/OVT_Carotid_Vantor/qml/"
        const fmd = "qrc:/OVT_FMD_Vantor/qml/"
        return [
            { tag: "carotid analysis", code: "Carotid_Vantor_5", view: "analysis", url: carotid + "CAR_Analysis.qml" },
            { tag: "carotid settings", code: "Carotid_Vantor_5", view: "settings", url: carotid + "CAR_Settings.qml" },
            { tag: "FMD analysis", code: "FMD_Vantor_5", view: "analysis", url: fmd + "FMD_Analysis.qml" },
            { tag: "FMD settings", code: "FMD_Vantor_5", view: "settings", url: fmd + "FMD_Settings.qml" },
            { tag: "FMD review FMD", code: "FMD_Vantor_5", view: "FMD", url: fmd + "FMD_Review_FMD.qml" },
            { tag: "FMD review Vasodilation", code: "FMD_Vantor_5", view: "Vasodilation",
              url: fmd + "FMD_Review_Vasodilation.qml" }
        ]
    }

    function test_pluginViews(data) {
        const p = plugin(data.code)
        const url = data.view === "analysis" ? p.getPluginAnalysisQMLFile()
                  : data.view === "settings" ? p.getPluginSettingsQMLFile()
                  : p.getPluginReviewQMLFile(data.view)
        compare(url, data.url)
        load(url)
    }

    // Every document type of a plug-in has its review view.
    function test_reviewViewOfEveryDocumentType_data() {
        return [ { tag: "carotid", code: "Carotid_Vantor_5" }, { tag: "FMD", code: "FMD_Vantor_5" } ]
    }

    function test_reviewViewOfEveryDocumentType(data) {
        const p = plugin(data.code)
        const types = p.getPluginDocumentTypes()
        verify(types.length > 0)
        for (let i = 0; i < types.length; ++i) {
            const url = p.getPluginReviewQMLFile(types[i])
            verify(url.length > 0, types[i])
            load(url)
        }
    }

    // The main window, the screens and popups the program loads by file name from its own folder, and
    // the files the common module and the plug-ins' views load by name or URL.
    function test_loadedByName_data() {
        const program = ["main.qml", "Login.qml", "Dashboard.qml", "Archive.qml", "Settings.qml",
                         "StudyCreationPopup.qml", "ReviewPopup.qml", "SingleStudy.qml", "StudyMediaPanel.qml",
                         "PatientModule.qml", "OperatorModule.qml", "InstituteModule.qml", "ProtocolModule.qml",
                         "TagModule.qml", "PictureFileDialog.qml", "ArchiveFolderDialog.qml",
                         "ArchiveSaveDialog.qml", "TestProbe.qml", "TestProbePanel.qml", "TestVideoUtilities.qml",
                         "TestEncoder.qml", "TestPlayerMdk.qml", "TestPlayerMdkPlayer.qml", "TestSaveDialog.qml",
                         "VideoFileDialog.qml", "TestScene.qml", "ProfilePanel.qml"]
        const rows = program.map(name => ({ tag: name, url: "qrc:/qml/" + name }))
        for (const path of ["Controls/InvertedIconMask.qml", "Dialogs/OVTDialogContent.qml"])
            rows.push({ tag: path.split("/")[1], url: "qrc:/OVT_Common/qml/OVTCommon/" + path })
        rows.push({ tag: "CAR_Analysis_MediaPanel.qml", url: "qrc:/OVT_Carotid_Vantor/qml/CAR_Analysis_MediaPanel.qml" })
        rows.push({ tag: "CAR_Analysis_FilePlayer.qml", url: "qrc:/OVT_Carotid_Vantor/qml/CAR_Analysis_FilePlayer.qml" })
        rows.push({ tag: "FMD_Analysis_MediaPanel.qml", url: "qrc:/OVT_FMD_Vantor/qml/FMD_Analysis_MediaPanel.qml" })
        return rows
    }

    function test_loadedByName(data) {
        load(data.url)
    }
}
