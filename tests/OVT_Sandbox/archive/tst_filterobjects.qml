import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"
import "qrc:/qml" as Program

// The archive's filter objects in a host as the filtering views make them: a chip list of their own
// (`filterObject.guiElements`) and the instance named `filterObjects`.
TestMainWindow {
    id: window

    Component {
        id: hostComponent

        Item {
            property alias filters: filterObjects
            property alias chipState: filterObject

            QtObject {
                id: filterObject
                property var guiElements: []
            }

            // Made in the host's scope, where it finds the chips by name.
            Program.FilterObjects {
                id: filterObjects
            }
        }
    }

    Component {
        id: chipComponent
        QtObject {
            property string attribute
            property string text
        }
    }

    ArchiveViewsCase {
        name: "FilterObjects"

        function host(chips) {
            const made = createTemporaryObject(hostComponent, window)
            verify(made)
            made.chipState.guiElements = (chips || []).map(
                chip => createTemporaryObject(chipComponent, window, { attribute: chip[0], text: chip[1] }))
            return made
        }

        // The patients panel's sex filter: items 0, 1, 2 read "Sex Unknown", "Male", "Female".
        readonly property var sexFilter: ({
            attribute: "sex",
            getText: item => ["Sex Unknown", "Male", "Female"][item]
        })

        function test_attributes_data() {
            return [
                { tag: "protocol", icon: "protocol.png", colour: "black" },
                { tag: "operator", icon: "operator.png", colour: "cyan" },
                { tag: "patient", icon: "patient.png", colour: "green" },
                { tag: "institute", icon: "institute.png", colour: "red" },
                { tag: "tag", icon: "tag.png", colour: "yellow" },
                { tag: "type", icon: "ovt-icon.png", colour: "blue" },
                { tag: "sex", icon: "sex.png", colour: "orange" },
                { tag: "age", icon: "info.png", colour: "white" },
                { tag: "date", icon: "clock.png", colour: "black" },
                { tag: "lastimport", icon: "import-single.png", colour: "black" },
                { tag: "modality", icon: "ultrasound.png", colour: "black" }
            ]
        }

        // Every kind's chip icon and colour; each icon is a picture of the resources.
        function test_attributes(row) {
            const filters = host().filters
            compare(Object.keys(filters.attributes).length, 11)
            const entry = filters.attributes[row.tag]
            compare(entry, ["qrc:/OVT_Common/images/" + row.icon, row.colour])
            const picture = createTemporaryQmlObject("import QtQuick; Image {}", window)
            picture.source = entry[0]
            compare(picture.status, Image.Ready, entry[0])
        }

        function test_retrieveFilterElements_data() {
            const chips = [["sex", "Male"], ["age", "20 - 30"], ["sex", "Female"], ["patient", "Male"]]
            return [
                { tag: "no chips", chips: [], attribute: "sex", first: -1, all: [] },
                { tag: "two of the kind, in order", chips: chips, attribute: "sex", first: 0, all: [0, 2] },
                { tag: "one of the kind", chips: chips, attribute: "age", first: 1, all: [1] },
                { tag: "none of the kind", chips: chips, attribute: "tag", first: -1, all: [] },
                { tag: "the exact name only", chips: chips, attribute: "Sex", first: -1, all: [] }
            ]
        }

        function test_retrieveFilterElements(row) {
            const made = host(row.chips)
            const chips = made.chipState.guiElements
            const first = made.filters.retrieveFilterElement(row.attribute)
            if (row.first < 0)
                compare(first, null)
            else
                verify(first === chips[row.first])
            const all = made.filters.retrieveFilterElements(row.attribute)
            compare(all.length, row.all.length)
            for (let i = 0; i < row.all.length; ++i)
                verify(all[i] === chips[row.all[i]], "chip " + i)
        }

        function test_refreshModel_data() {
            return [
                { tag: "no chips: every item", chips: [], offered: [0, 1, 2] },
                { tag: "male and female shown", chips: [["sex", "Male"], ["sex", "Female"]], offered: [0] },
                { tag: "another kind's chip of the same text", chips: [["patient", "Male"]], offered: [0, 1, 2] },
                { tag: "the text compared case-sensitively", chips: [["sex", "male"]], offered: [0, 1, 2] },
                { tag: "every item shown", chips: [["sex", "Female"], ["sex", "Sex Unknown"], ["sex", "Male"]],
                  offered: [] }
            ]
        }

        function test_refreshModel(row) {
            const made = host(row.chips)
            compare(made.filters.refreshModel([0, 1, 2], sexFilter), row.offered)
            // The list handed in stays as it was.
            compare(made.filters.refreshModel([2, 1, 0], sexFilter), row.offered.slice().reverse())
        }

        // The rows an archive list holds, each as its role map; none of an empty list.
        function test_getModelArray() {
            const filters = host().filters
            protocolsFilter.sortColumn = "id"
            compare(filters.getModelArray(protocolsFilter), [])
            sql("INSERT INTO protocols (id, id_ovt, name, description, creation_date, modification_date) VALUES "
                + "(1, 'X1', 'Neck', 'first', '2024-01-01', '2024-01-01'), "
                + "(2, 'X2', 'Arm', NULL, '2024-01-01', '2024-01-01')")
            protocolsFilter.refresh()
            const rows = filters.getModelArray(protocolsFilter)
            compare(rows.length, 2)
            compare([rows[0].id, rows[0].name, rows[0].description], [1, "Neck", "first"])
            compare([rows[1].id, rows[1].name], [2, "Arm"])
            compare(Object.keys(rows[1]).sort(), Object.keys(protocolsFilter.get(1)).sort())
        }
    }
}
