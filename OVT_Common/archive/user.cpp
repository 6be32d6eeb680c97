/*
 * Ties one row of the operators table to an object and guards each change to it by who is logged
 * in. Ordinary columns travel through OVTModel, which gets its SQL, bindings and result mapping
 * from the overrides at the end. The password digest and the permissions take a second path:
 * dedicated UPDATE statements that no ordinary save touches. An id of -1 marks a record without a
 * row, and m_storedUsername remembers the name last loaded or saved, so that a rename can be told
 * from a kept name.
 */
#include "archive/user.h"

#include "archive/authenticationmanager.h"
#include "archive/ovt_secretvalue.h"
#include "archive/ovt_storage.h"
#include "archive/ovtquerymodel.h"
#include "archive/statementrunner.h"
#include "archive/usernamerule.h"
#include "services/assign.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// May be null, so the callers below test the pointer and treat a missing login service as nobody
// logged in.
AuthenticationManager* auth()
{
    return authenticationManager();
}

bool adminLoggedIn()
{
    AuthenticationManager* manager = auth();
    return manager && manager->isAdmin();
}

bool loggedIn()
{
    AuthenticationManager* manager = auth();
    return manager && manager->isLoggedIn();
}

// Gives -1 without a login service, the same value a record without a row has as its id;
// isCurrentLogged has to keep the two apart.
int loggedId()
{
    AuthenticationManager* manager = auth();
    return manager ? manager->loggedId() : -1;
}

// Ids of the operators that the statement selects with the given placeholder values.
bool matchingIds(const QString& sql, const QString& where, const archive::Bindings& values, QList<int>& ids)
{
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, where, sql, values))
        return false;
    // Cleared only once the statement has run, so a failed search leaves the caller's list as it
    // was.
    ids.clear();
    while (query.next())
        ids << query.value(0).toInt();
    // True with an empty list means that nothing matched; callers have to test for both.
    return true;
}

bool keepsNameRule(const QString& name, const char* where)
{
    const usernamerule::Problem problem = usernamerule::check(name);
    if (problem == usernamerule::Problem::None)
        return true;
    qWarning() << where << "refused: the user name is" << usernamerule::describe(problem);
    return false;
}

// Birth dates are stored as dates; older rows may carry a date and time.
QDate storedDate(const QVariant& value)
{
    // A null or unreadable value fails both conversions and ends as an invalid date, which
    // birthdate() reports as no date.
    const QDate date = value.toDate();
    return date.isValid() ? date : value.toDateTime().date();
}

} // namespace

// Stored digests are compared as text inside SQL, so a change of letter case or text encoding here
// would stop every existing password from matching.
QString hashPassword(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

// The id -1 makes the first save an insert and lets the name rule apply to whatever name is given.
User::User(QObject* parent) : OVTModel(parent, -1) {}

User::~User() = default;

// Leaves m_storedUsername alone; the difference between the two is what acceptGivenName and save
// recognise as a rename.
void User::setUsername(const QString& username)
{
    if (ovt::assign(m_username, username))
        emit usernameChanged();
}

void User::setFirstName(const QString& name)
{
    if (ovt::assign(m_firstName, name))
        emit firstNameChanged();
}

void User::setMiddleName(const QString& name)
{
    if (ovt::assign(m_middleName, name))
        emit middleNameChanged();
}

void User::setLastName(const QString& name)
{
    if (ovt::assign(m_lastName, name))
        emit lastNameChanged();
}

void User::set_permissions(uint permissions)
{
    if (ovt::assign(m_permissions, quint32(permissions)))
        emit permissionChanged();
}

void User::setPasswordHint(const QString& hint)
{
    if (ovt::assign(m_passwordHint, hint))
        emit passwordHintChanged();
}

QDateTime User::birthdate() const
{
    if (!m_birthdate.isValid())
        return QDateTime();
    return QDateTime(m_birthdate, QTime(0, 0), Qt::LocalTime);
}

void User::setBirthdate(const QDateTime& birthdate)
{
    // Takes the date in the value's own time zone, without conversion: 23:30 UTC on 5 March stays
    // 5 March, even where local time is already 6 March.
    m_birthdate = birthdate.date();
}

void User::setTelephoneNumber(const QString& number)
{
    if (ovt::assign(m_telephoneNumber, number))
        emit telephoneNumberChanged();
}

void User::setEmail(const QString& email)
{
    if (ovt::assign(m_email, email))
        emit emailChanged();
}

void User::setActive(bool bActivate)
{
    if (ovt::assign(m_active, bActivate))
        emit activeStateChanged();
}

// Without the test for -1, a record not yet saved would count as the logged-in operator whenever
// nobody is logged in.
bool User::isCurrentLogged() const
{
    const int logged = loggedId();
    return logged != -1 && logged == id();
}

// A new record has id -1 and is never the logged-in operator's own, so creating an account through
// save takes an administrator.
bool User::mayEdit() const
{
    return adminLoggedIn() || isCurrentLogged();
}

// Administrators manage other accounts, never their own.
bool User::mayManage() const
{
    return adminLoggedIn() && !isCurrentLogged();
}

// Called by save before anything is written. Only an existing record whose name is unchanged skips
// the rule; a new record is checked even when its name is empty.
bool User::acceptGivenName(const char* where)
{
    // Accounts named before the rule keep their names.
    if (id() != -1 && m_username == m_storedUsername)
        return true;
    if (!keepsNameRule(m_username, where))
        return false;
    // Replaces the held name, because bindObjectValues writes m_username as it stands; the setter
    // also tells the views when trimming changed it.
    setUsername(usernamerule::stored(m_username));
    return true;
}

bool User::save(bool preserveDates)
{
    if (!mayEdit() || !acceptGivenName("User::save()"))
        return false;
    // Read before the save, which gives a new record its id; afterwards a new account could no
    // longer be told from an existing one. Renaming "desk1" to "desk2" keeps "desk1" here, and its
    // last-login row is removed below.
    const QString previousName = id() != -1 ? m_storedUsername : QString();
    if (!OVTModel::save(preserveDates))
        return false;
    // The last login of the old name would offer an account that no longer exists.
    if (!previousName.isEmpty() && previousName != m_username)
        removeLastLogRow(previousName);
    // Moved on only after a successful save, so a rename that failed still counts as a given name
    // and is checked again next time.
    m_storedUsername = m_username;
    return true;
}

bool User::saveImage(QUrl url)
{
    if (!mayEdit())
        return false;
    return OVTModel::saveImage(url);
}

bool User::remove()
{
    if (!mayManage())
        return false;
    // Copied first, so that the clean-up below does not depend on what removing the record does to
    // the object.
    const QString name = m_username;
    if (!OVTModel::remove())
        return false;
    // Runs only once the account is gone; a refused or failed removal keeps its last login.
    removeLastLogRow(name);
    return true;
}

void User::deleteFromLastLog(QString username)
{
    if (!adminLoggedIn())
        return;
    removeLastLogRow(username);
}

// Checks no rights itself, which lets operators who rename their own record clear the old row
// although deleteFromLastLog demands an administrator. The outcome is not passed on: the account
// change has already been made and save or remove still reports success.
void User::removeLastLogRow(const QString& username)
{
    const QString where = QStringLiteral("User::deleteFromLastLog()");
    archive::runStatement(where, QStringLiteral("DELETE FROM lastlog WHERE username = :username"),
                          {{QStringLiteral(":username"), username}});
}

// A query that fails also gives false, the same answer as a name that is not taken; only the log
// tells them apart.
bool User::usernameExists(QString username)
{
    const QString where = QStringLiteral("OVTModel::usernameExists");
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, where, QStringLiteral("SELECT COUNT(*) FROM operators WHERE username = "
                                                            ":username"),
                               {{QStringLiteral(":username"), username}}))
        return false;
    if (!query.next()) {
        qWarning() << "Failed to check username existence for:" << username;
        return false;
    }
    return query.value(0).toInt() > 0;
}

// Takes the last six characters of the stored digest. An account without a password, a missing row
// and a failed query all give an empty string, which computeResetCode relies on.
QString User::getUserCode()
{
    const QString where = QStringLiteral("User::getUserCode");
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, where, QStringLiteral("SELECT password FROM operators WHERE id = :id"),
                               {{QStringLiteral(":id"), id()}}))
        return QString();
    if (!query.next()) {
        qDebug() << "Failed to retrieve password from database for user id:" << id();
        return QString();
    }
    return query.value(0).toString().right(6);
}

// Hashes the user code joined with the login service's suffix and keeps the last four hexadecimal
// digits. The result follows the stored digest, so it has to be computed anew after a password
// change.
QString User::computeResetCode()
{
    const QString userCode = getUserCode();
    // Without this stop, every account that has no password would share one code, made from the
    // suffix alone.
    if (userCode.isEmpty())
        return QString();
    return hashPassword(userCode + AuthenticationManager::resetCodeSuffix()).right(4);
}

QString User::getResetCode()
{
    if (!adminLoggedIn())
        return QString();
    return computeResetCode();
}

bool User::checkResetCode(QString code)
{
    AuthenticationManager* manager = auth();
    if (!manager)
        return false;
    // The expected code is computed afresh from the archive on each try; the comparison is left to
    // the login service, which keeps the limit on tries.
    if (!manager->acceptResetCode(computeResetCode(), code))
        return false;
    // Remembers the id instead of a plain flag, so the admission does not carry over when this
    // object later holds another account.
    m_resetAdmittedFor = id();
    return true;
}

// Expects a prepared statement with :modification_date and :id, its other placeholders already
// bound. No changed row counts as failure: either the id has no row or a further condition, such
// as the old password, did not match. The held date then stays as it was.
bool User::updateOwnRow(QSqlQuery& query, const QString& where, const QDateTime& now)
{
    if (!archive::execStatement(query, where,
                                {{QStringLiteral(":modification_date"), now}, {QStringLiteral(":id"), id()}})
        || query.numRowsAffected() != 1)
        return false;
    set_modification_date(now);
    return true;
}

// Shared by the three ways to set a password; the callers check the rights, this method does not.
// The hint is a QVariant so that resetPassword can pass a null one.
bool User::writePassword(const QString& where, const QString& password, const QVariant& hint,
                         const QString* oldPassword)
{
    QSqlQuery query(*storage::db());
    // The old password is tested in the same statement that writes the new one, so nothing can
    // change the row between test and write. A wrong old password simply matches no row, and
    // updateOwnRow returns false.
    const QString statement = QStringLiteral("UPDATE operators SET password = :password,password_hint = :password_hint,"
                                             "modification_date = :modification_date WHERE id = :id") +
                              (oldPassword ? QStringLiteral(" AND password = :oldpassword") : QString());
    if (!archive::prepareStatement(query, where, statement))
        return false;
    query.bindValue(QStringLiteral(":password"), storage::secret(hashPassword(password)));
    query.bindValue(QStringLiteral(":password_hint"), storage::secret(hint));
    if (oldPassword)
        query.bindValue(QStringLiteral(":oldpassword"), storage::secret(hashPassword(*oldPassword)));
    return updateOwnRow(query, where, QDateTime::currentDateTimeUtc());
}

bool User::setPassword(QString password, QString passwordhint)
{
    if (!adminLoggedIn())
        return false;
    return writePassword(QStringLiteral("User::setPassword()"), password, passwordhint);
}

// Needs a login but no administrator, because the row changes only where the old password's digest
// matches.
bool User::setPassword(QString oldpassword, QString password, QString passwordhint)
{
    if (!loggedIn())
        return false;
    return writePassword(QStringLiteral("User::setPassword() as user"), password, passwordhint, &oldpassword);
}

bool User::resetPassword(QString password)
{
    // The test for -1 matters: a record without a row has id -1 and would otherwise equal the
    // "nothing admitted" value.
    const bool admitted = m_resetAdmittedFor != -1 && m_resetAdmittedFor == id();
    if (!admitted && !adminLoggedIn())
        return false;
    // The null string clears the hint, which belonged to the password being replaced.
    if (!writePassword(QStringLiteral("User::resetPassword()"), password, QVariant(QMetaType::fromType<QString>())))
        return false;
    // Spent only after the write succeeded, so a failed write can be tried again without a new
    // code.
    m_resetAdmittedFor = -1;
    return true;
}

// Changes the row but not m_permissions: isAdmin and its siblings go on answering from the held
// bits until the record is loaded again or set_permissions is called.
bool User::setPermissions(User::Permissions permissions)
{
    if (!mayManage())
        return false;
    const QString where = QStringLiteral("User::setPermissions()");
    QSqlQuery query(*storage::db());
    if (!archive::prepareStatement(query, where,
                                   QStringLiteral("UPDATE operators SET permissions = :permissions,"
                                                  "modification_date = :modification_date WHERE id = :id")))
        return false;
    // The flags are stored as one number, the sum of their bits: CAN_EDIT_SETTINGS,
    // CAN_READ_ARCHIVES and CAN_WRITE_ARCHIVES give 2 + 4 + 8 = 14.
    query.bindValue(QStringLiteral(":permissions"), uint(permissions.toInt()));
    return updateOwnRow(query, where, QDateTime::currentDateTimeUtc());
}

// Counts rows the operator created or last modified, each once: with 3 created, 2 modified and 1
// of them both, the result is 4. Without the right to read the archive it is -1, not 0. The table
// name is put into the text because SQL placeholders stand for values only.
int User::countRows(const char* table, const QString& where)
{
    if (!OVTModel::isAllowed(Access::Read))
        return -1;
    // The table name is one of the program's own two.
    return archive::firstInteger(where,
                                 QStringLiteral("select COUNT(*) from (SELECT id FROM %1 WHERE creator_id = :id "
                                                "OR last_modifier_id = :id)")
                                     .arg(QLatin1String(table)),
                                 {{QStringLiteral(":id"), id()}});
}

int User::countStudies()
{
    return countRows("studies", QStringLiteral("User::countStudies()"));
}

int User::countDocuments()
{
    return countRows("documents", QStringLiteral("User::countDocuments()"));
}

// Works without a login, so it cannot use save, setPassword or setPermissions of this class, which
// would refuse. It calls the base save and runs its own password and permission updates instead,
// all inside one transaction.
bool User::createFirstAdminUser(QString firstName, QString lastName, QString username, QString password,
                                QString hint)
{
    if (!keepsNameRule(username, "User::createFirstAdminUser()"))
        return false;
    // One transaction: a failure never leaves an account without password or permissions.
    if (!storage::transaction()) {
        qWarning() << "User::createFirstAdminUser: no transaction:" << storage::db()->lastError().text();
        return false;
    }
    // The base save may already have given this object the id of a row that the rollback takes
    // away; -1 makes it a new record again.
    const auto fail = [this]() {
        storage::rollback();
        setId(-1);
        return false;
    };

    // Only the first account (a failed count is no first account either).
    if (archive::firstInteger(QStringLiteral("User::createFirstAdminUser()"),
                              QStringLiteral("SELECT COUNT(*) FROM operators")) != 0) {
        // Nothing has been assigned yet, so the object keeps its id and only the transaction is
        // ended. The count is taken inside the transaction, together with the insert it decides
        // on.
        storage::rollback();
        return false;
    }

    m_firstName = firstName;
    m_lastName = lastName;
    m_username = usernamerule::stored(username);
    setActive(true);
    // One time for both updates and for the held modification date, so object and row agree at the
    // end.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Inserts the row and supplies the id that both updates below select by.
    if (!OVTModel::save(false))
        return fail();

    QSqlQuery secret(*storage::db());
    if (!archive::runStatement(secret, QStringLiteral("User::setPassword()"),
                               QStringLiteral("UPDATE operators SET password = :password,password_hint = "
                                              ":password_hint,"
                                              "modification_date = :modification_date WHERE id = :id"),
                               {{QStringLiteral(":password"), storage::secret(hashPassword(password))},
                                {QStringLiteral(":password_hint"), storage::secret(hint)},
                                {QStringLiteral(":modification_date"), now},
                                {QStringLiteral(":id"), id()}})
        || secret.numRowsAffected() != 1)
        return fail();

    // Writes 1 + 2 + 4 + 8 = 15, every permission bit; as with the password, anything but exactly
    // one changed row undoes the whole account.
    QSqlQuery rights(*storage::db());
    if (!archive::runStatement(rights, QStringLiteral("User::setPermissions()"),
                               QStringLiteral("UPDATE operators SET permissions = :permissions,"
                                              "modification_date = :modification_date WHERE id = :id"),
                               {{QStringLiteral(":permissions"), uint(administratorPermissions)},
                                {QStringLiteral(":modification_date"), now},
                                {QStringLiteral(":id"), id()}})
        || rights.numRowsAffected() != 1)
        return fail();

    if (!storage::commit()) {
        // The error is logged before fail() rolls back, since the rollback is a database call of
        // its own and could replace it.
        qWarning() << "User::createFirstAdminUser: commit failed:" << storage::db()->lastError().text();
        return fail();
    }
    // Taken over only after the commit, when the row is certain to exist.
    set_modification_date(now);
    m_storedUsername = m_username;
    qDebug() << "Admin user created successfully!";
    return true;
}

OVTQueryModel* User::getDataModel(QObject* parent)
{
    // Every column but the password digest, which no list carries to the views.
    auto* model = new OVTQueryModel(parent);
    // The display name reads "last, first". SQL joins with NULL to NULL, so a row lacking either
    // name has no display name.
    if (!model->setBaseQuery(QStringLiteral(
            "SELECT id, id_ovt, username, first_name, middle_name, last_name, permissions, password_hint, picture, "
            "birthdate, telephone_number, email, active, creation_date, modification_date, "
            "last_name || ', ' || first_name as operator_fullname from operators"))) {
        delete model;
        return nullptr;
    }
    return model;
}

// Looks for equal first and last names, then uses the middle name and the birth date only to
// choose among several matches. Say 4, 7 and 9 share the names: if the middle name fits 7 and 9
// and the birth date only 9, the result is 9. When nothing singles one out, the first match found
// is returned, so -1 means that no name matched or the query failed.
int User::search(const User* user)
{
    if (!user)
        return -1;
    const QString base = QStringLiteral("SELECT id FROM operators WHERE first_name = :first_name "
                                        "AND last_name = :last_name");
    const archive::Bindings values{{QStringLiteral(":first_name"), user->m_firstName},
                                   {QStringLiteral(":last_name"), user->m_lastName}};
    QList<int> ids;
    if (!matchingIds(base, QStringLiteral("User::search(first_name, last_name)"), values, ids) || ids.isEmpty())
        return -1;
    const int provisional = ids.first();
    if (ids.size() == 1)
        return provisional;

    // A middle name that fits none of the candidates ends the search with the first match; one
    // that fits several passes on to the birth date.
    if (!user->m_middleName.isEmpty()) {
        archive::Bindings withMiddle = values;
        withMiddle.append({QStringLiteral(":middle_name"), user->m_middleName});
        QList<int> narrowed;
        if (!matchingIds(base + QStringLiteral(" AND middle_name = :middle_name"),
                         QStringLiteral("User::search(first_name, last_name, m_middle_name)"), withMiddle, narrowed)
            || narrowed.isEmpty())
            return provisional;
        if (narrowed.size() == 1)
            return narrowed.first();
    }

    // Starts again from first and last name, without the middle name, and counts only when exactly
    // one operator is left. A failed query here falls back to the first match too.
    if (user->m_birthdate.isValid()) {
        archive::Bindings withBirthdate = values;
        withBirthdate.append({QStringLiteral(":birthdate"), user->m_birthdate});
        QList<int> narrowed;
        if (matchingIds(base + QStringLiteral(" AND birthdate = :birthdate"),
                        QStringLiteral("User::search(first_name, last_name, birthdate)"), withBirthdate, narrowed)
            && narrowed.size() == 1)
            return narrowed.first();
    }
    return provisional;
}

bool User::import()
{
    // Replaces whatever id the object holds, such as one read by importVersion, with the id in
    // this archive. With -1 the saves below insert a new row.
    setId(search(this));
    if (id() == -1) {
        qDebug() << "User::import: user not found in db, creating one";
        // An imported operator that comes in inactive (no password, no rights) cannot log in: anyone
        // who may write the archive brings one in with a study. Any other new account needs an
        // administrator.
        if (!isActive() && loggedIn() && OVTModel::isAllowed(Access::Write))
            return OVTModel::save(false);
        // Goes through the full save, with its check of rights and of the user name; the branch
        // above calls the base save and skips both.
        return save(false);
    }
    // The existing row is left untouched: the imported values stay in this object, which only
    // takes over the archive's id.
    qDebug() << "User::import: user already in db with id" << id();
    return true;
}

// Reads the version 1 layout, ten values in a fixed order. All are read before the first is used,
// so a record that breaks off leaves the object unchanged. User name, permissions and active state
// keep the values they had.
bool User::importVersion(QDataStream& stream, int version)
{
    if (version != 1)
        return false;
    QVariant values[10];
    for (QVariant& value : values) {
        stream >> value;
        // A cut record is no record.
        if (stream.status() != QDataStream::Ok)
            return false;
    }
    setId(values[1].toInt());
    set_creation_date(values[2].toDateTime());
    set_modification_date(values[3].toDateTime());
    setFirstName(values[4].toString());
    setMiddleName(values[5].toString());
    setLastName(values[6].toString());
    m_birthdate = values[7].toDate();
    emit birthdateChanged();
    setTelephoneNumber(values[8].toString());
    setEmail(values[9].toString());
    return true;
}

QString User::getTable() const
{
    return QStringLiteral("operators");
}

// Password and permissions are left out, so a new row gets them only from their own statements.
QString User::getInsertQuery() const
{
    return QStringLiteral(
        "INSERT INTO operators (username, password_hint, first_name, middle_name, last_name, birthdate, "
        "telephone_number, email, active, creation_date, modification_date, id_ovt) "
        "VALUES (:username, :password_hint, :first_name, :middle_name, :last_name, :birthdate, "
        ":telephone_number, :email, :active, :creation_date, :modification_date, :id_ovt)");
}

// Leaves out password, permissions and id_ovt, so saving edited personal data cannot alter rights
// or login.
QString User::getUpdateQuery() const
{
    return QStringLiteral(
        "UPDATE operators SET username = :username, password_hint = :password_hint, first_name = :first_name, "
        "middle_name = :middle_name, last_name = :last_name, birthdate = :birthdate, "
        "telephone_number = :telephone_number, email = :email, active = :active, "
        "creation_date = :creation_date, modification_date = :modification_date WHERE id = :id");
}

// The column order is a contract with fillObjectValues, which reads by position: username is 3 and
// active is 12. A column put in between shifts every later index there.
QString User::getSelectQuery() const
{
    return QStringLiteral(
        "SELECT id_ovt, creation_date, modification_date, username, first_name, middle_name, last_name, "
        "permissions, password_hint, birthdate, telephone_number, email, active FROM operators WHERE id = :id");
}

QString User::getDeleteQuery() const
{
    return QStringLiteral("DELETE FROM operators WHERE id = :id");
}

// Serves both the insert and the update, so it binds only the placeholders they share. The dates,
// :id and :id_ovt are not bound here and have to come from the caller.
void User::bindObjectValues(QSqlQuery& query) const
{
    query.bindValue(QStringLiteral(":username"), m_username);
    query.bindValue(QStringLiteral(":password_hint"), storage::secret(m_passwordHint));
    query.bindValue(QStringLiteral(":first_name"), m_firstName);
    query.bindValue(QStringLiteral(":middle_name"), m_middleName);
    query.bindValue(QStringLiteral(":last_name"), m_lastName);
    query.bindValue(QStringLiteral(":birthdate"), m_birthdate);
    query.bindValue(QStringLiteral(":telephone_number"), m_telephoneNumber);
    query.bindValue(QStringLiteral(":email"), m_email);
    query.bindValue(QStringLiteral(":active"), m_active);
}

// Starts at column 3; the first three, id_ovt and the two dates, are not read here. Every member
// is set before the first signal goes out, so a slot that reads other properties sees the complete
// new record.
void User::fillObjectValues(QSqlQuery& query)
{
    m_username = query.value(3).toString();
    // Makes the loaded name count as kept, so that an older name outside the present rule does not
    // block saving.
    m_storedUsername = m_username;
    m_firstName = query.value(4).toString();
    m_middleName = query.value(5).toString();
    m_lastName = query.value(6).toString();
    m_permissions = query.value(7).toUInt();
    m_passwordHint = query.value(8).toString();
    m_birthdate = storedDate(query.value(9));
    m_telephoneNumber = query.value(10).toString();
    m_email = query.value(11).toString();
    m_active = query.value(12).toBool();
    emit usernameChanged();
    emit firstNameChanged();
    emit middleNameChanged();
    emit lastNameChanged();
    emit permissionChanged();
    emit passwordHintChanged();
    emit birthdateChanged();
    emit telephoneNumberChanged();
    emit emailChanged();
    emit activeStateChanged();
}
