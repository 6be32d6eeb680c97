.pragma library

// The type icon of a stored media file by its extension (the text after the last ".", in any case):
// videos and still images have one, other files none.
function typeIcon(name) {
    const text = name ? String(name) : ""
    const dot = text.lastIndexOf(".")
    if (dot < 0)
        return ""
    const ext = text.substring(dot + 1).toUpperCase()
    if (ext === "MP4" || ext === "AVI")
        return "qrc:/OVT_Common/images/sourceVideo.png"
    if (["PNG", "JPG", "JPEG", "BMP", "TIF"].indexOf(ext) >= 0)
        return "qrc:/OVT_Common/images/sourceImage.png"
    return ""
}
