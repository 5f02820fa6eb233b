/*
 * Checks how a company profile is loaded and saved, and how the files of its logo are kept during
 * an edit. The profile tests save through the service and then read the tenants table directly, so
 * they see what was written and not what the service reports. The logo tests work in temporary
 * folders: import() writes a copy, saved() names the one the profile now uses, and destroying the
 * object ends the edit and clears the copies that were never saved.
 */
#include "data/services/CompanyProfileService.h"

#include "../../data/database/AppDatabaseFixture.h"
#include "data/services/CompanyLogoFiles.h"
#include "platform/services/FileException.h"
#include "support/WaitForTask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ledrovo::testing
{
namespace
{

const QString tenantId = QStringLiteral("tenant-1");

class CompanyProfileServiceTest : public AppDatabaseFixture
{
protected:
    // No token: the server is never asked.
    CompanyProfileService service(std::optional<QString> token = std::nullopt, HttpOptions options = {})
    {
        // Both lambdas capture by value, because the service calls them after this function has
        // returned and its parameters are gone.
        return CompanyProfileService(
            *_database,
            [token]() -> QCoro::Task<std::optional<QString>> { co_return token; },
            [options] { return options; });
    }

    // Reads the row past the service; empty when the business has none yet.
    std::optional<Tenant> storedRow()
    {
        const auto query = sql::select(_database->tenants()).where(QStringLiteral("id = ?"), tenantId);
        return testsupport::waitForTask(_database->getSingleOrNull(query));
    }
};

TEST_F(CompanyProfileServiceTest, aBusinessWithoutARowLoadsBlankWithSudanAndTheFirstSaveInsertsIt)
{
    CompanyProfileService profiles = service();
    const LoadedCompanyProfile loaded = testsupport::waitForTask(profiles.load(tenantId));
    EXPECT_FALSE(loaded.row.has_value());
    EXPECT_EQ(loaded.profile.country, QStringLiteral("السودان"));
    EXPECT_TRUE(loaded.profile.companyName.isEmpty());

    // The loaded profile is edited, as a form would do. The spaces around "  Acme  " are cut, and
    // a city of three spaces counts as blank.
    CompanyProfile typed = loaded.profile;
    typed.companyName = QStringLiteral("  Acme  ");
    typed.city = QStringLiteral("   ");
    // The last argument is false while no row is stored and true when saving over one. An empty
    // result means there is no server failure to report.
    EXPECT_EQ(testsupport::waitForTask(profiles.save(tenantId, typed, false)), std::nullopt);

    const std::optional<Tenant> row = storedRow();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->companyName, QStringLiteral("Acme"));
    EXPECT_EQ(row->city, std::nullopt) << "blank texts are stored as null";
    // Holds only while the clock stands still, since the save and this line each read it.
    EXPECT_EQ(row->createdAt, Clock::now());
    EXPECT_EQ(row->updatedAt, Clock::now());
}

TEST_F(CompanyProfileServiceTest, aSaveOverAStoredRowKeepsItsCreationTime)
{
    CompanyProfileService profiles = service();
    CompanyProfile typed;
    typed.companyName = QStringLiteral("Acme");
    testsupport::waitForTask(profiles.save(tenantId, typed, false));
    const QDateTime created = storedRow()->createdAt;

    // The clock moves only after the first save. The two times can then be told apart: creation
    // stays at the old one and the update takes the new one.
    const FixedClockScope later(QDateTime(QDate(2025, 8, 1), QTime(10, 0)));
    typed.companyName = QStringLiteral("Acme Trading");
    testsupport::waitForTask(profiles.save(tenantId, typed, true));

    const std::optional<Tenant> row = storedRow();
    EXPECT_EQ(row->companyName, QStringLiteral("Acme Trading"));
    EXPECT_EQ(row->createdAt, created);
    EXPECT_EQ(row->updatedAt, QDateTime(QDate(2025, 8, 1), QTime(10, 0)));
}

// The local save stands when the server cannot be reached; the failure comes back as a sentence for the user.
TEST_F(CompanyProfileServiceTest, anUnreachableServerLeavesTheLocalSaveAndIsNamed)
{
    HttpOptions closedPort;
    // Nothing is expected to listen on port 1 of the local machine, so the connection fails. The
    // token is needed as well, because without one no request would be made.
    closedPort.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:1"));
    CompanyProfileService profiles = service(QStringLiteral("token"), closedPort);
    CompanyProfile typed;
    typed.companyName = QStringLiteral("Acme");

    const std::optional<QString> serverFailure = testsupport::waitForTask(profiles.save(tenantId, typed, false));

    ASSERT_TRUE(serverFailure.has_value());
    EXPECT_FALSE(serverFailure->isEmpty());
    EXPECT_EQ(storedRow()->companyName, QStringLiteral("Acme"));
}

class CompanyLogoFilesTest : public ::testing::Test
{
protected:
    // Not a real image: the bytes only have to differ by name, so that picture("first") and
    // picture("second") can be told apart once written.
    static QByteArray picture(const char* name) { return QByteArray("png of ") + name; }

    static QStringList logos() { return QDir(CompanyLogo::folder()).entryList(QDir::Files, QDir::Name); }

    testsupport::TemporaryFolder _documents;
    testsupport::TemporaryFolder _pictures;
    // Declared after _documents because it is built from that folder's path. Being destroyed
    // first, it also lets go of the path before the folder goes.
    PathsRootScope _paths {_documents.path()};
};

TEST_F(CompanyLogoFilesTest, aSecondPickReplacesTheFirstCopyAndTheStoredLogoWaitsForTheSave)
{
    auto logos = std::make_unique<CompanyLogoFiles>();
    const QString stored = testsupport::waitForTask(logos->import(picture("stored")));
    testsupport::waitForTask(logos->saved(stored));

    const QString first = testsupport::waitForTask(logos->import(picture("first")));
    const QString second = testsupport::waitForTask(logos->import(picture("second")));
    // An unsaved copy is dropped as soon as the next one is picked, while the stored logo must
    // stay: the user may still leave the edit without saving.
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(stored)) << "kept until the save";
    EXPECT_TRUE(second.endsWith(QLatin1String(".png")));
    QFile written(second);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), picture("second"));
    // The mask leaves only the read rights of group and others, and both must be off.
    EXPECT_EQ(written.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions())
        << "the user's alone";

    // Saving is the moment the old stored logo goes, so one file is left in the folder.
    testsupport::waitForTask(logos->saved(second));
    // this-> is needed because the local variable logos hides the fixture's function of that name.
    EXPECT_EQ(this->logos(), QStringList {QFileInfo(second).fileName()});
}

TEST_F(CompanyLogoFilesTest, aRemovedLogoKeepsItsFileAndUnsavedCopiesGoWhenTheEditEnds)
{
    auto logos = std::make_unique<CompanyLogoFiles>();
    const QString stored = testsupport::waitForTask(logos->import(picture("stored")));
    testsupport::waitForTask(logos->saved(stored));
    testsupport::waitForTask(logos->saved(std::nullopt));
    EXPECT_TRUE(QFileInfo::exists(stored)) << "removing the logo deletes no file";

    const QString unsaved = testsupport::waitForTask(logos->import(picture("later")));
    // Ends the edit. The file may still be there when reset() returns, so the next line waits for
    // it to go.
    logos.reset();
    EXPECT_TRUE(testsupport::waitUntil([&unsaved] { return !QFileInfo::exists(unsaved); }));
    EXPECT_TRUE(QFileInfo::exists(stored));
}

TEST_F(CompanyLogoFilesTest, aLogoThatCannotBeWrittenKeepsTheEarlierCopy)
{
    CompanyLogoFiles logos;
    const QString earlier = testsupport::waitForTask(logos.import(picture("first")));
    // The folder moved aside and a file in its place: the next logo has nowhere to go.
    const QString folder = CompanyLogo::folder();
    const QString aside = _pictures.filePath(QStringLiteral("aside"));
    // A plain file now has the folder's name, so the logo can neither be written into the folder
    // nor the folder be made anew.
    ASSERT_TRUE(QDir().rename(folder, aside));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(testsupport::waitForTask(logos.import(picture("second"))), FileException);
    // The blocker has to go first, or the real folder could not take its name back.
    ASSERT_TRUE(blocker.remove());
    ASSERT_TRUE(QDir().rename(aside, folder));
    EXPECT_TRUE(QFileInfo::exists(earlier));
    // The earlier copy is given up only once the new one is written, and it stays listed as
    // unsaved so that it is still cleared later.
    EXPECT_EQ(logos.unsavedCopies(), QStringList {earlier});
}

} // namespace
} // namespace ledrovo::testing
