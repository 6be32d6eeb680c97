import QtQuick
import OVTCommon 1.0

// The live probe panel of the probe test view, apart so that the view loads without it.
ProbePanel {
    objectName: "probePanel"
}
