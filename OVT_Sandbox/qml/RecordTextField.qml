import OVTCommon 1.0

// A one-line field of an archive record's editor: record text holds at most 256 characters.
TextFieldCustom {
    maximumLength: 256
}
