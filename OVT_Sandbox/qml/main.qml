import QtQuick

// Stand-in main window until the real one lands.
Window {
    width: 1280
    height: 800
    visible: true
    title: "Orvanta"
}
