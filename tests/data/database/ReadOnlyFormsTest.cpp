// A book open for reading only (a file this user may not write, or one a newer program made) whose codes another
// SQLite tool wrote without their normal forms: it opens, reads, stays byte for byte as it was, and says that its
// searches may miss those codes; a book the program may write fills the forms in instead.

#include "data/database/AppDatabase.h"
#include "data/database/AppDatabaseFixture.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ledrovo;
using namespace Qt::StringLiterals;
using ledrovo::testing::AppDatabaseFixture;

namespace
{

const QDateTime moment = QDateTime(QDate(2025, 1, 31), QTime(14, 5));

QByteArray hashOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

enum class Opening
{
    Writable,
    ReadOnlyFile,
    NewerVersion,
};

struct ReadOnlyCase
{
    const char* name;
    Opening opening;
    bool foreignCode; // an account's code changed by another tool, its form left as it was
    bool toldSo;
};
void PrintTo(const ReadOnlyCase& row, std::ostream* out)
{
    *out << row.name;
}

class ReadOnlyForms : public AppDatabaseFixture, public ::testing::WithParamInterface<ReadOnlyCase>
{
protected:
    void writeBook()
    {
        const auto tenant
            = TenantsCompanion {.id = u"t1"_s, .companyName = u"Co"_s, .createdAt = moment, .updatedAt = moment};
        wait(_database->insert(_database->tenants(), tenant));
        wait(_database->insert(_database->accounts(), accountCompanion(u"a1"_s, u"t1"_s, 1, u"1110"_s, moment)));
        _database.reset();
    }
};

TEST_P(ReadOnlyForms, opensAndSaysSoWhenItsFormsCannotBeFilled)
{
    writeBook();
    {
        std::unique_ptr<sql::Executor> file = sql::Executor::open(databasePath());
        if (GetParam().foreignCode)
            file->execute(u"UPDATE accounts SET code = '\u0661\u0669\u0660\u0660' WHERE id = 'a1'"_s);
        if (GetParam().opening == Opening::NewerVersion)
            file->setUserVersion(99);
    }
    const QString path = databasePath();
    if (GetParam().opening == Opening::ReadOnlyFile) {
        for (const QString& folder : {_folder.path(), Paths::documents()})
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    }
    const QByteArray before = hashOf(path);

    // Another user's view of a file of mode 0444: as root the worker drops to "nobody" (per thread).
    const bool asAnotherUser = GetParam().opening == Opening::ReadOnlyFile;
    AppDatabase book([path, asAnotherUser] {
        if (asAnotherUser && ::geteuid() == 0)
            ::setfsuid(65534);
        return path;
    });
    const std::optional<QString> notice = wait(book.readOnlyNotice());
    EXPECT_EQ(notice.has_value(), GetParam().toldSo);
    if (notice) {
        EXPECT_TRUE(notice->contains(u"للقراءة فقط"_s) && notice->contains(u"البحث"_s) && notice->contains(path))
            << notice->toStdString();
    }
    const QList<Account> accounts = wait(book.getAccountsByTenant(u"t1"_s));
    ASSERT_EQ(accounts.size(), 1) << "the book is read all the same";
    const QString form = wait(book.customSelect(u"SELECT coalesce(code_form, 'null') AS form FROM accounts"_s))
                             .first()
                             .read<QString>(u"form"_s);
    if (GetParam().opening == Opening::Writable) {
        EXPECT_EQ(form, GetParam().foreignCode ? u"1900"_s : u"1110"_s);
    } else {
        EXPECT_EQ(form, u"1110"_s) << "nothing is written";
        wait(book.close());
        EXPECT_EQ(hashOf(path), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ReadOnlyForms,
    ::testing::Values(ReadOnlyCase {"readOnlyFileWithAForeignCode", Opening::ReadOnlyFile, true, true},
                      ReadOnlyCase {"readOnlyFileAsTheProgramLeftIt", Opening::ReadOnlyFile, false, false},
                      ReadOnlyCase {"newerVersionWithAForeignCode", Opening::NewerVersion, true, true},
                      ReadOnlyCase {"newerVersionAsTheProgramLeftIt", Opening::NewerVersion, false, false},
                      ReadOnlyCase {"writableWithAForeignCode", Opening::Writable, true, false}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
