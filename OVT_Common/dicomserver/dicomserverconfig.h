#pragma once

#include "ovt_common_global.h"

#include <QString>

#include <memory>

class CredentialStore;

// The one DICOM server configuration of the installation: row 1 of the archive table "dicom_server",
// with the password in the desktop's credential store and the row's password column left NULL. A
// password an older program left in the column is moved into the store when the row is read.
class OVT_COMMON_EXPORT DicomServerConfig
{
public:
    struct Values
    {
        QString address;
        int port = 0;
        QString username;
        QString password;
    };

    explicit DicomServerConfig(std::shared_ptr<CredentialStore> store);

    // The credential store entry of the password.
    static QString passwordService();
    static QString passwordKey();

    // The stored row, or empty values when there is none. False (logged) when the statement fails.
    bool read(Values& values) const;
    // Stores `values` as row 1 (the password in the credential store; an empty one removes its entry).
    // A password the store refuses is not kept, and an earlier, other one the store holds goes; the
    // row's other fields are written all the same. Failures are logged; false when the row could not be written.
    bool save(const Values& values) const;
    // Deletes row 1 and the password. False (logged, nothing changed) when the statement fails.
    bool remove() const;

private:
    QString storedPassword(const QString& columnValue) const;
    void dropOtherPassword(const QString& given) const;

    std::shared_ptr<CredentialStore> m_store;
};
