.pragma library

// The study creation wizard's rules that are not layout: the summary's source icon and entries, the
// image test, the DICOM patient test and the initial properties of the analysis view.

// The summary's icon of a kind of source; no source, a stored file or an unknown kind has none.
function sourceIcon(sourceType) {
    switch (sourceType) {
    case "Video file": return "qrc:/OVT_Common/images/sourceVideo.png"
    case "Video files": return "qrc:/OVT_Common/images/sourceVideos.png"
    case "Image file": return "qrc:/OVT_Common/images/sourceImage.png"
    case "DICOM file": return "qrc:/OVT_Common/images/sourceDicom.png"
    case "DICOM files": return "qrc:/OVT_Common/images/sourceDicoms.png"
    case "Video Grabber": return "qrc:/OVT_Common/images/sourceGrabber.png"
    case "Probe": return "qrc:/OVT_Common/images/sourceProbe.png"
    default: return "qrc:/OVT_Common/images/noSource.png"
    }
}

function isLive(sourceType) {
    return sourceType === "Video Grabber" || sourceType === "Probe"
}

// The texts under the source type: the live source's name, or the chosen files.
function sourceEntries(defined, valid, onlineSource, filenames) {
    if (!defined || !valid)
        return []
    if (onlineSource !== "")
        return [onlineSource]
    const entries = []
    for (let i = 0; i < filenames.length; ++i)
        entries.push(String(filenames[i]).replace(/^file:\/\/\//, ""))
    return entries
}

// A file source is an image when the extension of its study file, in any case, is one of `imageExts`
// ("*.jpg *.png ..."); a missing extension is none.
function isImageExtension(ext, imageExts) {
    const lower = String(ext || "").toLowerCase()
    return lower !== "" && imageExts.split(" ").indexOf("*." + lower) >= 0
}

// DICOM data that name a patient: the wizard resolves that patient against the archive.
function hasDicomPatient(dicomData) {
    return !!(dicomData && dicomData.PatientID && dicomData.PatientFirstName)
}

// A file URL or a path, as a path.
function localPath(file) {
    const text = String(file)
    return text.startsWith("file://") ? decodeURIComponent(text.substring(7)) : text
}

function fileList(filenames) {
    const files = []
    for (let i = 0; i < filenames.length; ++i)
        files.push(String(filenames[i]))
    return files
}

// The first, middle and last name joined by single blanks, the missing ones left out.
function fullName(first, middle, last) {
    return [first, middle, last].filter(t => t !== undefined && t !== null && t !== "").join(" ")
}

// The initial properties of the analysis view: the probe, the grabber or the file it analyses.
function analysisProperties(live, liveDevice, grabDevice, dicomData, isImage, sourceType) {
    if (live && liveDevice !== "")
        return { grabberDevice: liveDevice, sourceOrigin: "PROBE", processingMode: "ANALYSIS_MODE" }
    if (live)
        return { grabberDevice: grabDevice, sourceOrigin: "GRABBER", processingMode: "ANALYSIS_MODE" }
    const image = dicomData ? dicomData.single_image === true : isImage
    return { dicom_data: dicomData, sourceOrigin: image ? "IMAGEFILE" : "VIDEOFILE",
             processingMode: "ANALYSIS_MODE", sourceType: sourceType }
}
