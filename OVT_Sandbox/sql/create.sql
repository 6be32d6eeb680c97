-- Archive schema, version 501. No statement may hold a semicolon inside it.
PRAGMA foreign_keys = OFF;
BEGIN TRANSACTION;
-- The version is written in the transaction of the tables: a creation cut short leaves neither.
PRAGMA user_version = 501;

CREATE TABLE documents (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    id_ovt            CHAR (16) NOT NULL,
    study_id          INTEGER NOT NULL REFERENCES studies (id) ON DELETE CASCADE,
    document_type     VARCHAR NOT NULL,
    creator_id        INTEGER REFERENCES operators (id),
    last_modifier_id  INTEGER REFERENCES operators (id),
    creation_date     DATETIME NOT NULL,
    modification_date DATETIME NOT NULL,
    notes             VARCHAR
);

CREATE TABLE documents_files (
    document_id INTEGER NOT NULL REFERENCES documents (id) ON DELETE CASCADE,
    file_id     INTEGER NOT NULL REFERENCES files (id) ON DELETE CASCADE,
    file_usage  VARCHAR (10),
    PRIMARY KEY (document_id, file_id)
);

CREATE TABLE documents_previews (
    document_id INTEGER NOT NULL PRIMARY KEY UNIQUE REFERENCES documents (id) ON DELETE CASCADE,
    preview     VARCHAR
);

CREATE TABLE documents_tags (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    document_id INTEGER NOT NULL REFERENCES documents (id) ON DELETE CASCADE,
    tag_id      INTEGER NOT NULL REFERENCES tags (id) ON DELETE CASCADE,
    CONSTRAINT association_document_tag_unique UNIQUE (document_id, tag_id)
);

CREATE TABLE files (
    id                    INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    id_ovt                CHAR (16) NOT NULL,
    name_prefix           VARCHAR (255) NOT NULL,
    ext                   VARCHAR (3),
    study_id              INTEGER NOT NULL REFERENCES studies (id) ON DELETE CASCADE,
    creation_date         DATETIME NOT NULL,
    modification_date     DATETIME NOT NULL,
    cal_line_start_point  VARCHAR(255),
    cal_line_end_point    VARCHAR(255),
    cal_line_length       INTEGER,
    cal_line_value        REAL,
    doppler_enabled       BOOLEAN,
    doppler_x_start_point VARCHAR(255),
    doppler_x_end_point   VARCHAR(255),
    doppler_x_length      INTEGER,
    doppler_x_value       REAL,
    doppler_y_start_point VARCHAR(255),
    doppler_y_end_point   VARCHAR(255),
    doppler_y_length      INTEGER,
    doppler_y_value       REAL,
    doppler_roi_pos       VARCHAR(255),
    doppler_roi_size      VARCHAR(255),
    doppler_sensitivity   INTEGER,
    doppler_zero_line     REAL
);

CREATE TABLE institutes (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    id_ovt            CHAR (16) NOT NULL,
    name              VARCHAR UNIQUE NOT NULL,
    address_street    VARCHAR,
    address_number    VARCHAR,
    address_city      VARCHAR,
    address_zip       VARCHAR,
    address_region    VARCHAR,
    address_country   VARCHAR,
    telephone_number  VARCHAR,
    fax_number        VARCHAR,
    email             VARCHAR,
    picture           BLOB,
    creation_date     DATETIME NOT NULL,
    modification_date DATETIME NOT NULL
);

CREATE TABLE lastinstitute (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    inst_id INTEGER NOT NULL REFERENCES institutes (id) ON DELETE CASCADE,
    lastlog DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE (inst_id) ON CONFLICT REPLACE
);

CREATE TABLE laststudydata (
    id      INTEGER PRIMARY KEY UNIQUE NOT NULL,
    image_w INTEGER,
    image_h INTEGER,
    crop_x  INTEGER,
    crop_y  INTEGER,
    crop_w  INTEGER,
    crop_h  INTEGER
);

CREATE TABLE lastlog (
    username VARCHAR PRIMARY KEY UNIQUE NOT NULL,
    lastlog  DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE (username) ON CONFLICT REPLACE
);

CREATE TABLE lastprotocols (
    protocol_id INTEGER NOT NULL UNIQUE ON CONFLICT REPLACE PRIMARY KEY ON CONFLICT REPLACE REFERENCES protocols (id) ON DELETE CASCADE
);

CREATE TABLE lastimport (
    study_id INTEGER NOT NULL UNIQUE ON CONFLICT REPLACE PRIMARY KEY ON CONFLICT REPLACE REFERENCES studies (id) ON DELETE CASCADE
);

CREATE TABLE operators (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    id_ovt            CHAR (16) NOT NULL,
    username          VARCHAR UNIQUE NOT NULL,
    password          VARCHAR,
    first_name        VARCHAR,
    middle_name       VARCHAR,
    last_name         VARCHAR,
    permissions       INTEGER NOT NULL DEFAULT 0,
    password_hint     VARCHAR,
    picture           BLOB,
    birthdate         DATE,
    telephone_number  VARCHAR,
    email             VARCHAR,
    active            BOOLEAN DEFAULT (1),
    creation_date     DATETIME NOT NULL,
    modification_date DATETIME NOT NULL
);

CREATE TABLE patients (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    id_ovt            CHAR (16) NOT NULL UNIQUE,
    first_name        VARCHAR,
    middle_name       VARCHAR,
    last_name         VARCHAR,
    sex               VARCHAR,
    birthdate         DATE,
    address_street    VARCHAR,
    address_number    VARCHAR,
    address_city      VARCHAR,
    address_zip       VARCHAR,
    address_region    VARCHAR,
    address_country   VARCHAR,
    telephone_number  VARCHAR,
    email             VARCHAR,
    fiscal_code       VARCHAR,
    keywords          VARCHAR,
    notes             VARCHAR,
    creation_date     DATETIME NOT NULL,
    modification_date DATETIME NOT NULL
);

CREATE TABLE plugins (
    uuid    VARCHAR PRIMARY KEY UNIQUE NOT NULL,
    name    VARCHAR NOT NULL,
    version VARCHAR NOT NULL
);

CREATE TABLE protocols (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    id_ovt            CHAR (16) UNIQUE NOT NULL,
    name              VARCHAR NOT NULL UNIQUE,
    description       VARCHAR,
    picture           BLOB,
    creation_date     DATETIME NOT NULL,
    modification_date DATETIME NOT NULL
);

CREATE TABLE studies (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    id_ovt            CHAR (16) NOT NULL,
    plugin_uuid       VARCHAR NOT NULL REFERENCES plugins (uuid),
    study_type        VARCHAR NOT NULL,
    patient_id        INTEGER REFERENCES patients (id),
    institute_id      INTEGER REFERENCES institutes (id),
    creator_id        INTEGER REFERENCES operators (id),
    last_modifier_id  INTEGER REFERENCES operators (id),
    creation_date     DATETIME NOT NULL,
    modification_date DATETIME NOT NULL,
    notes             VARCHAR
);

CREATE TABLE studies_protocols (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    study_id    INTEGER REFERENCES studies (id) ON DELETE CASCADE,
    protocol_id INTEGER REFERENCES protocols (id) ON DELETE CASCADE,
    CONSTRAINT association_study_protocol_unique UNIQUE (study_id, protocol_id)
);

CREATE TABLE tags (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    id_ovt            CHAR (16) NOT NULL UNIQUE,
    name              VARCHAR NOT NULL UNIQUE,
    description       VARCHAR,
    picture           BLOB,
    creation_date     DATETIME NOT NULL,
    modification_date DATETIME NOT NULL
);

CREATE TABLE systemtags_doctypes (
    id        INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    systag_id INTEGER NOT NULL REFERENCES tags (id) ON DELETE CASCADE,
    doctype   VARCHAR NOT NULL
);

CREATE TABLE dicom_server (
    id       INTEGER PRIMARY KEY CHECK (id = 1),
    address  TEXT NOT NULL,
    port     INTEGER,
    username TEXT,
    password TEXT
);

-- System tags: the only rows with negative ids.
INSERT INTO tags (id, id_ovt, name, description, creation_date, modification_date) VALUES
    (-1, 'X501', 'Anterior Left', 'description', '2010-01-01', '2010-01-01'),
    (-2, 'X502', 'Anterior Right', 'description', '2010-01-01', '2010-01-01'),
    (-3, 'X503', 'Posterior Left', 'description', '2010-01-01', '2010-01-01'),
    (-4, 'X504', 'Posterior Right', 'description', '2010-01-01', '2010-01-01'),
    (-5, 'X505', 'Lateral Left', 'description', '2010-01-01', '2010-01-01'),
    (-6, 'X506', 'Lateral Right', 'description', '2010-01-01', '2010-01-01');

INSERT INTO systemtags_doctypes (systag_id, doctype) VALUES
    (-1, 'IMT'), (-2, 'IMT'), (-3, 'IMT'), (-4, 'IMT'), (-5, 'IMT'), (-6, 'IMT'),
    (-1, 'Plaque'), (-2, 'Plaque'), (-3, 'Plaque'), (-4, 'Plaque'), (-5, 'Plaque'), (-6, 'Plaque'),
    (-1, 'StiffnessAndIMT'), (-2, 'StiffnessAndIMT'), (-3, 'StiffnessAndIMT'), (-4, 'StiffnessAndIMT'),
    (-5, 'StiffnessAndIMT'), (-6, 'StiffnessAndIMT');

COMMIT;
-- Foreign keys stay unenforced: every archive connection runs without them.
