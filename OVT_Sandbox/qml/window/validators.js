.pragma library

// The password rule of the main window's validator, kept apart so that the QML test harness takes the
// very same expression. The user-name rule is the archive's own (UsernameValidator).

// 8 to 20 letters, digits and the 31 special characters, at least one of each kind. Each look-ahead
// stops at a character outside the set, so that such a character is refused as it is typed rather
// than taken as input that may still become acceptable.
var password = /(?=[A-Z\d~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]*[a-z])(?=[a-z\d~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]*[A-Z])(?=[A-Za-z~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]*\d)(?=[A-Za-z\d]*[~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?])[A-Za-z\d~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]{8,20}/
