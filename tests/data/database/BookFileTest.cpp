// The book file as the disk hands it in: new, damaged, from a newer program, not writable; backups on a disk that
// fills up; and the modes of what the program makes, whatever the umask.

#include "data/database/AppDatabase.h"
#include "data/database/AppDatabaseFixture.h"
#include "data/errors/ErrorMessages.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ledrovo;
using namespace Qt::StringLiterals;
using ledrovo::testing::AppDatabaseFixture;

namespace
{

const QDateTime bookFileMoment = QDateTime(QDate(2025, 1, 31), QTime(14, 5));

// What the folder holds, file by file, with each file's bytes hashed: "nothing was written" in one value.
QMap<QString, QByteArray> folderState(const QString& folder)
{
    QMap<QString, QByteArray> state;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state.insert(QDir(folder).relativeFilePath(path),
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return state;
}

int modeOf(const QString& path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 0777);
}

// Every sentence a user may read is Arabic: no Latin letter outside the file paths it names.
bool hasLatinLetterOutside(QString text, const QStringList& paths)
{
    for (const QString& path : paths)
        text.remove(path);
    for (const QChar character : text) {
        if ((character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z'))
            return true;
    }
    return false;
}

class BookFileTest : public AppDatabaseFixture
{
protected:
    // A book with a tenant, an account and the seeds, closed again.
    void writeBook()
    {
        const auto tenant = TenantsCompanion {
            .id = u"t1"_s, .companyName = u"Co"_s, .createdAt = bookFileMoment, .updatedAt = bookFileMoment};
        wait(_database->insert(_database->tenants(), tenant));
        wait(
            _database->insert(_database->accounts(), accountCompanion(u"a1"_s, u"t1"_s, 1, u"1110"_s, bookFileMoment)));
        wait(_database->setSetting(u"t1"_s));
        _database.reset();
    }

    // The failure of the book's first read, worded for the user.
    std::pair<std::exception_ptr, QString> firstReadFailure(AppDatabase& book)
    {
        try {
            wait(book.getAllAccountTypes());
        } catch (const std::exception& error) {
            return {std::current_exception(), ErrorMessages::forUser(error)};
        }
        return {};
    }

    template <typename T>
    std::pair<std::exception_ptr, QString> failureOf(QCoro::Task<T> task)
    {
        try {
            wait(std::move(task));
        } catch (const std::exception& error) {
            return {std::current_exception(), ErrorMessages::forUser(error)};
        }
        return {};
    }
};

TEST_F(BookFileTest, aDamagedBookIsToldApartLeftUntouchedAndItsBackupNamed)
{
    writeBook();
    {
        AppDatabase book;
        ASSERT_FALSE(wait(book.createBackup()).isEmpty());
    }
    const QString backup = AppDatabase::backupFolder() + u"/ledrovee_backup_20250703_090530.db"_s;
    ASSERT_TRUE(QFileInfo::exists(backup));
    // The header overwritten: SQLite no longer knows the file.
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(100, 'x'));
    }
    const QMap<QString, QByteArray> before = folderState(Paths::documents());

    AppDatabase book;
    const auto [failure, shown] = firstReadFailure(book);
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const sql::DatabaseOpenException& error) {
        EXPECT_EQ(error.problem(), sql::DatabaseOpenException::Problem::Damaged);
        EXPECT_EQ(error.path(), databasePath());
        EXPECT_EQ(error.latestBackup(), backup);
    } catch (...) {
        ADD_FAILURE() << "not told as a book that cannot be opened";
    }
    EXPECT_TRUE(shown.contains(u"تالف"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(databasePath())) << shown.toStdString();
    EXPECT_TRUE(shown.contains(backup)) << shown.toStdString();
    EXPECT_FALSE(hasLatinLetterOutside(shown, {databasePath(), backup})) << shown.toStdString();

    // A write tried all the same changes nothing either: the file is never taken for a new, empty book.
    const auto tenant = TenantsCompanion {
        .id = u"t2"_s, .companyName = u"New"_s, .createdAt = bookFileMoment, .updatedAt = bookFileMoment};
    EXPECT_TRUE(failureOf(book.insert(book.tenants(), tenant)).first);
    wait(book.close());
    EXPECT_EQ(folderState(Paths::documents()), before);
}

TEST_F(BookFileTest, aBookOfANewerVersionIsReadButNeverWritten)
{
    writeBook();
    {
        std::unique_ptr<sql::Executor> file = sql::Executor::open(databasePath());
        file->execute(u"CREATE TABLE loyalty_points (id TEXT PRIMARY KEY, points INTEGER)"_s);
        file->execute(u"ALTER TABLE accounts ADD COLUMN colour TEXT"_s);
        file->setUserVersion(99);
    }
    const QMap<QString, QByteArray> before = folderState(Paths::documents());

    AppDatabase book;
    EXPECT_EQ(wait(book.getAllAccountTypes()).size(), 5);
    EXPECT_EQ(wait(book.getAccountsByTenant(u"t1"_s)).size(), 1);
    EXPECT_DOUBLE_EQ(wait(book.calculateAccountBalance(u"a1"_s, BalanceBounds {.asOf = bookFileMoment})), 0.0);

    const auto [failure, shown] = failureOf(book.setSetting(u"t2"_s));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const sql::ReadOnlyDatabaseException& error) {
        EXPECT_EQ(error.reason(), sql::ReadOnlyReason::NewerVersion);
    } catch (...) {
        ADD_FAILURE() << "not told as a book of a newer version";
    }
    EXPECT_TRUE(shown.contains(u"إصدار أحدث"_s)) << shown.toStdString();
    EXPECT_FALSE(hasLatinLetterOutside(shown, {databasePath()})) << shown.toStdString();
    EXPECT_EQ(wait(book.getSetting()), u"t1"_s);
    wait(book.close());
    EXPECT_EQ(folderState(Paths::documents()), before);
}

// Another user's view of the book: its mode 0444, opened on the database worker with that user's file-system id
// (per thread; as root the test drops to "nobody", otherwise the mode alone refuses the writes).
TEST_F(BookFileTest, aBookThisUserCannotWriteOpensForReading)
{
    writeBook();
    // A book whose days were never added up: its reads take the lines instead.
    {
        std::unique_ptr<sql::Executor> file = sql::Executor::open(databasePath());
        file->execute(u"INSERT INTO ledger_changed_days (day) VALUES (20000)"_s);
    }
    for (const QString& folder : {_folder.path(), Paths::documents()})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(databasePath()).constData(), 0444), 0);
    const QMap<QString, QByteArray> before = folderState(Paths::documents());

    const QString path = databasePath();
    AppDatabase book([path] {
        if (::geteuid() == 0)
            ::setfsuid(65534);
        return path;
    });
    EXPECT_EQ(wait(book.getAllAccountTypes()).size(), 5);
    EXPECT_EQ(wait(book.getCurrentTenant())->companyName, u"Co"_s);
    EXPECT_DOUBLE_EQ(
        wait(book.calculateAccountBalance(
            u"a1"_s, BalanceBounds {.startDate = bookFileMoment.addDays(-400), .endDate = bookFileMoment})),
        0.0);

    const auto [failure, shown] = failureOf(book.setSetting(u"t2"_s));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const sql::ReadOnlyDatabaseException& error) {
        EXPECT_EQ(error.reason(), sql::ReadOnlyReason::ReadOnlyFile);
    } catch (...) {
        ADD_FAILURE() << "not told as a read-only book";
    }
    EXPECT_TRUE(shown.contains(u"للقراءة فقط"_s)) << shown.toStdString();
    EXPECT_FALSE(hasLatinLetterOutside(shown, {databasePath()})) << shown.toStdString();
    wait(book.close());
    EXPECT_EQ(folderState(Paths::documents()), before);
}

// A file system of 2 MB where the backups go: a tmpfs where this process may mount one, else a limit on the size
// of the files this process writes (the same refusal, from the kernel).
class TinyDisk
{
public:
    explicit TinyDisk(const QString& folder)
        : _folder(folder)
    {
        QDir().mkpath(folder);
        _isMounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=2m,mode=0700") == 0;
        if (!_isMounted) {
            ::getrlimit(RLIMIT_FSIZE, &_previous);
            const rlimit tiny {2 * 1024 * 1024, _previous.rlim_max};
            _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &tiny);
        }
    }
    ~TinyDisk()
    {
        if (_isMounted) {
            ::umount2(QFile::encodeName(_folder).constData(), MNT_DETACH);
        } else {
            ::setrlimit(RLIMIT_FSIZE, &_previous);
            std::signal(SIGXFSZ, _previousHandler);
        }
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;
    bool isMounted() const { return _isMounted; }

private:
    QString _folder;
    bool _isMounted = false;
    rlimit _previous {};
    void (*_previousHandler)(int) = SIG_DFL;
};

TEST_F(BookFileTest, aBackupThatFillsTheDiskLeavesNothingWithABackupName)
{
    // About 4 MB that do not compress: more than the disk holds.
    wait(_database->customStatement(u"CREATE TABLE ballast (bytes BLOB)"_s));
    for (int block = 0; block < 4; ++block)
        wait(_database->customStatement(u"INSERT INTO ballast VALUES (randomblob(1000000))"_s));

    const QString folder = AppDatabase::backupFolder();
    std::pair<std::exception_ptr, QString> failure;
    QStringList left;
    bool isFull = false;
    {
        const TinyDisk disk(folder);
        isFull = disk.isMounted();
        failure = failureOf(_database->createBackup());
        left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }
    ASSERT_TRUE(failure.first);
    EXPECT_EQ(left, QStringList {}) << left.join(u", "_s).toStdString();
    // A full file system says so; a refused file size is a failed write.
    EXPECT_EQ(failure.second,
              isFull ? u"لا توجد مساحة كافية على القرص لحفظ البيانات"_s
                     : u"تعذّرت القراءة من ملف قاعدة البيانات أو الكتابة فيه"_s);

    // With room again, the next backup is whole.
    const QString path = wait(_database->createBackup());
    AppDatabase copy([path] { return path; });
    EXPECT_EQ(testsupport::waitForTask(copy.getAllAccountTypes()).size(), 5);
}

TEST_F(BookFileTest, whatTheProgramMakesIsTheUsersAloneWhateverTheUmask)
{
    _database.reset();
    const mode_t previous = ::umask(022);
    // Documents is the user's own folder: it keeps the mode it has.
    ASSERT_EQ(::chmod(QFile::encodeName(Paths::documents()).constData(), 0755), 0);
    _database = std::make_unique<AppDatabase>();
    wait(_database->setSetting(u"t1"_s));
    const QString backup = wait(_database->createBackup());
    ::umask(previous);

    EXPECT_EQ(modeOf(databasePath()), 0600);
    EXPECT_EQ(modeOf(AppDatabase::backupFolder()), 0700);
    EXPECT_EQ(modeOf(backup), 0600);
    EXPECT_EQ(modeOf(Paths::documents()), 0755);
}

} // namespace
