import QtQml

// The filter kinds of the archive views and what their hosts do with their chips: the icon and colour
// of each kind, the chips of one kind, a list model's rows as an array, and the choices a filter combo
// box still offers. Its host defines `filterObject`, whose `guiElements` are the chips shown, in the
// scope where it creates this object.
QtObject {
    // Attribute name to [chip icon, colour].
    readonly property var attributes: ({
        "protocol": ["qrc:/OVT_Common/images/protocol.png", "black"],
        "operator": ["qrc:/OVT_Common/images/operator.png", "cyan"],
        "patient": ["qrc:/OVT_Common/images/patient.png", "green"],
        "institute": ["qrc:/OVT_Common/images/institute.png", "red"],
        "tag": ["qrc:/OVT_Common/images/tag.png", "yellow"],
        "type": ["qrc:/OVT_Common/images/ovt-icon.png", "blue"],
        "sex": ["qrc:/OVT_Common/images/sex.png", "orange"],
        "age": ["qrc:/OVT_Common/images/info.png", "white"],
        "date": ["qrc:/OVT_Common/images/clock.png", "black"],
        "lastimport": ["qrc:/OVT_Common/images/import-single.png", "black"],
        "modality": ["qrc:/OVT_Common/images/ultrasound.png", "black"]
    })

    // The first chip of that kind, in the chips' order; null when there is none.
    function retrieveFilterElement(attribute) {
        const chips = filterObject.guiElements
        for (let i = 0; i < chips.length; ++i) {
            if (chips[i].attribute === attribute)
                return chips[i]
        }
        return null
    }

    // Every chip of that kind, in the chips' order.
    function retrieveFilterElements(attribute) {
        const found = []
        const chips = filterObject.guiElements
        for (let i = 0; i < chips.length; ++i) {
            if (chips[i].attribute === attribute)
                found.push(chips[i])
        }
        return found
    }

    // The rows the list holds, each as its role map.
    function getModelArray(model) {
        const rows = []
        const count = model.rowCount()
        for (let i = 0; i < count; ++i)
            rows.push(model.get(i))
        return rows
    }

    // The items whose chip text, as the filter writes it, no chip of the filter's kind shows yet.
    function refreshModel(model, filter) {
        const shown = retrieveFilterElements(filter.attribute).map(chip => chip.text)
        const offered = []
        for (let i = 0; i < model.length; ++i) {
            if (shown.indexOf(filter.getText(model[i])) < 0)
                offered.push(model[i])
        }
        return offered
    }
}
