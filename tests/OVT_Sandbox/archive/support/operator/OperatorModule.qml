import QtQuick
import ".."

// The noting editor under the operator editor's file name, which the record popup asks the operator
// rule for.
FakeModule {
    moduleName: "Operator"
}
