#pragma once

#include "archive/ovtmodel.h"
#include "ovt_common_global.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class OVTQueryModel;
class QSqlQuery;

// The archive's password digest: lower-case hexadecimal MD5 of the text's Latin-1 bytes (a character
// outside Latin-1 counts as "?"). Existing archives and exported operators hold exactly this form.
OVT_COMMON_EXPORT QString hashPassword(const QString& text);

// One operator account: a row of "operators". The password digest never lives in the object; it is
// written and compared only by the dedicated statements. Every operation that changes an account
// asks the login service who is logged in.
class OVT_COMMON_EXPORT User : public OVTModel
{
    Q_OBJECT
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString first_name READ firstName WRITE setFirstName NOTIFY firstNameChanged)
    Q_PROPERTY(QString middle_name READ middleName WRITE setMiddleName NOTIFY middleNameChanged)
    Q_PROPERTY(QString last_name READ lastName WRITE setLastName NOTIFY lastNameChanged)
    Q_PROPERTY(uint permissions READ permissions WRITE set_permissions NOTIFY permissionChanged)
    Q_PROPERTY(QString password_hint READ passwordHint WRITE setPasswordHint NOTIFY passwordHintChanged)
    Q_PROPERTY(QDateTime birthdate READ birthdate WRITE setBirthdate NOTIFY birthdateChanged)
    Q_PROPERTY(QString telephone_number READ telephoneNumber WRITE setTelephoneNumber NOTIFY telephoneNumberChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)

public:
    enum Permission : quint32 {
        IS_ADMIN = 1,
        CAN_EDIT_SETTINGS = 2,
        CAN_READ_ARCHIVES = 4,
        CAN_WRITE_ARCHIVES = 8,
    };
    Q_DECLARE_FLAGS(Permissions, Permission)
    Q_FLAG(Permissions)

    // The classes the operator editor offers.
    static constexpr quint32 administratorPermissions = IS_ADMIN | CAN_EDIT_SETTINGS | CAN_READ_ARCHIVES
                                                        | CAN_WRITE_ARCHIVES;
    static constexpr quint32 userPermissions = CAN_EDIT_SETTINGS | CAN_READ_ARCHIVES | CAN_WRITE_ARCHIVES;
    static constexpr quint32 readOnlyPermissions = CAN_READ_ARCHIVES;

    explicit User(QObject* parent = nullptr);
    ~User() override;

    Q_INVOKABLE QString username() const { return m_username; }
    void setUsername(const QString& username);
    QString firstName() const { return m_firstName; }
    void setFirstName(const QString& name);
    QString middleName() const { return m_middleName; }
    void setMiddleName(const QString& name);
    QString lastName() const { return m_lastName; }
    void setLastName(const QString& name);
    uint permissions() const { return m_permissions; }
    // The held bits only; the archive changes through setPermissions.
    void set_permissions(uint permissions);
    QString passwordHint() const { return m_passwordHint; }
    void setPasswordHint(const QString& hint);
    // Local midnight of the stored date; invalid when there is none.
    QDateTime birthdate() const;
    // Keeps the date part only.
    void setBirthdate(const QDateTime& birthdate);
    QString telephoneNumber() const { return m_telephoneNumber; }
    void setTelephoneNumber(const QString& number);
    QString email() const { return m_email; }
    void setEmail(const QString& email);

    Q_INVOKABLE bool isActive() const { return m_active; }
    Q_INVOKABLE void setActive(bool bActivate);

    Q_INVOKABLE bool isAdmin() const { return hasBit(IS_ADMIN); }
    Q_INVOKABLE bool canEditSettings() const { return hasBit(CAN_EDIT_SETTINGS); }
    Q_INVOKABLE bool canReadArchives() const { return hasBit(CAN_READ_ARCHIVES); }
    Q_INVOKABLE bool canWriteArchives() const { return hasBit(CAN_WRITE_ARCHIVES); }
    Q_INVOKABLE bool isCurrentLogged() const;

    // A name given now (a new account, or a name other than the stored one) must keep the user-name
    // rule (usernamerule) and is stored trimmed; a stored name is kept as it is. A rename removes the
    // old name's last-login row, for whoever may save the record.
    Q_INVOKABLE bool save(bool preserveDates = false) override;
    Q_INVOKABLE bool saveImage(QUrl url) override;
    Q_INVOKABLE bool remove() override;

    // Administrator only.
    Q_INVOKABLE void deleteFromLastLog(QString username);
    Q_INVOKABLE bool usernameExists(QString username);

    // Shown on the reset form; the operator reports it to whoever issues reset codes.
    Q_INVOKABLE QString getUserCode();
    // Administrators only; anybody else gets an empty string and must prove the code instead.
    Q_INVOKABLE QString getResetCode();
    // True when `code` is this account's reset code; it then admits one resetPassword. Wrong codes
    // count against the login service's limit, and while it is locked every code is refused.
    Q_INVOKABLE bool checkResetCode(QString code);

    Q_INVOKABLE bool setPassword(QString password, QString passwordhint);
    Q_INVOKABLE bool setPassword(QString oldpassword, QString password, QString passwordhint);
    // An administrator, or the one reset admitted by checkResetCode on this account.
    Q_INVOKABLE bool resetPassword(QString password);
    Q_INVOKABLE bool setPermissions(User::Permissions permissions);

    Q_INVOKABLE int countStudies();
    Q_INVOKABLE int countDocuments();

    // The user name must keep the user-name rule; it is stored trimmed.
    Q_INVOKABLE bool createFirstAdminUser(QString firstName, QString lastName, QString username,
                                          QString password, QString hint);

    // A new list of every operator, each row with its display name "operator_fullname"; null when the
    // list cannot be made.
    static OVTQueryModel* getDataModel(QObject* parent);

    // Study import: the archive operator that matches `user`, -1 when none.
    static int search(const User* user);
    bool import();

    quint32 getClassMagic() const override { return 0xD0E687B0; }
    quint32 getClassVersion() const override { return 2; }
    bool importVersion(QDataStream& stream, int version) override;
    QString getTable() const override;
    QString getInsertQuery() const override;
    QString getUpdateQuery() const override;
    QString getSelectQuery() const override;
    QString getDeleteQuery() const override;
    void bindObjectValues(QSqlQuery& query) const override;
    void fillObjectValues(QSqlQuery& query) override;

signals:
    void usernameChanged();
    void firstNameChanged();
    void middleNameChanged();
    void lastNameChanged();
    void permissionChanged();
    void passwordHintChanged();
    void birthdateChanged();
    void telephoneNumberChanged();
    void emailChanged();
    void activeStateChanged();

private:
    bool hasBit(Permission bit) const { return (m_permissions & bit) != 0; }
    // The rule of save and saveImage: an administrator, or the operator on the own record.
    bool mayEdit() const;
    bool mayManage() const;
    // True when the held name may be stored: it is the stored one, or it keeps the rule (and is then
    // trimmed). Refusals are logged under `where`.
    bool acceptGivenName(const char* where);
    void removeLastLogRow(const QString& username);
    QString computeResetCode();
    int countRows(const char* table, const QString& where);
    // Binds this record's id and `now`, runs the prepared update and takes `now` as the modification
    // date when exactly one row changed.
    bool updateOwnRow(QSqlQuery& query, const QString& where, const QDateTime& now);
    // Stores the digest of `password` and `hint` in the own row; with `oldPassword`, only when it matches.
    bool writePassword(const QString& where, const QString& password, const QVariant& hint,
                       const QString* oldPassword = nullptr);

    bool m_active = true;
    QString m_username;
    // The name as the archive holds it, to tell a given name from a kept one.
    QString m_storedUsername;
    QString m_firstName;
    QString m_middleName;
    QString m_lastName;
    quint32 m_permissions = 0;
    QString m_passwordHint;
    QDate m_birthdate;
    QString m_telephoneNumber;
    QString m_email;
    // The id whose reset code was proven; one reset each.
    int m_resetAdmittedFor = -1;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(User::Permissions)
