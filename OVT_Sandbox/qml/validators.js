.pragma library

// The account rules of the main window's validators, kept apart so that the QML test harness takes
// the very same expressions.

// At least five characters, any but line breaks.
var username = /.{5,}/

// 8 to 20 letters, digits and the 31 special characters, at least one of each kind. Each look-ahead
// stops at a character outside the set, so that such a character is refused as it is typed rather
// than taken as input that may still become acceptable.
var password = /(?=[A-Z\d~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]*[a-z])(?=[a-z\d~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]*[A-Z])(?=[A-Za-z~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]*\d)(?=[A-Za-z\d]*[~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?])[A-Za-z\d~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]{8,20}/
