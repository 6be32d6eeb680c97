-- Brings an archive of an older schema to version 501 (the caller sets user_version).
CREATE TABLE dicom_server (
    id       INTEGER PRIMARY KEY CHECK (id = 1),
    address  TEXT NOT NULL,
    port     INTEGER,
    username TEXT,
    password TEXT
);
