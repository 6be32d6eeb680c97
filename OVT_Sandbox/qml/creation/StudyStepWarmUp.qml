import QtQuick

// A step of the wizard made once in the background while the summary shows, and dropped: its types,
// pictures and the list's first page are then loaded before the operator first opens it.
// A timer, not the opening itself: the wizard's first frames go before it.
Timer {
    id: warmUp

    property Component step: null
    property var incubator: null

    interval: 250
    onTriggered: begin()

    function begin() {
        if (incubator || !step)
            return
        // Hidden: a hidden table lays nothing out.
        incubator = step.incubateObject(null, { visible: false }, Qt.Asynchronous)
        if (incubator.status === Component.Ready)
            drop()
        else
            incubator.onStatusChanged = status => { if (status === Component.Ready) drop() }
    }

    function drop() {
        if (incubator.object)
            incubator.object.destroy()
    }

    // A making still under way is forced to its end and dropped: before the step binds the shared
    // patient list's sort, so that the dropped page's binding never replaces the step's, and when
    // the wizard closes or goes.
    function finish() {
        stop()
        if (incubator && incubator.status === Component.Loading)
            incubator.forceCompletion()
    }
}
