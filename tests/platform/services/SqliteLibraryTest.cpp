/*
 * Decides whether an SQLite library is recent enough and thread-safe, first on made-up library
 * facts and then on the library the program is linked with. The check gives its finding as text,
 * and ensureUsable throws when there is a problem to report.
 */
#include "platform/services/SqliteLibrary.h"

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

struct LibraryCase
{
    const char* name;
    int versionNumber;
    bool isThreadSafe;
    const char* problem;
};

class SqliteLibraryCheck : public ::testing::TestWithParam<LibraryCase>
{
};

TEST_P(SqliteLibraryCheck, acceptsOnlyALibraryThatCanServeTheProgram)
{
    const LibraryCase& c = GetParam();
    // The comparison goes by the number, while the version text "3.x" just appears in the message.
    const RecordingSqliteLibrary library(
        SqliteLibraryInfo {QStringLiteral("3.x"), c.versionNumber, {}, c.isThreadSafe});

    EXPECT_EQ(sqliteLibraryProblem(library.info()), QString::fromUtf8(c.problem));
    if (*c.problem)
        EXPECT_THROW(library.ensureUsable(), std::runtime_error);
    else
        EXPECT_NO_THROW(library.ensureUsable());
}

// SQLite encodes a version as major * 1000000 + minor * 1000 + patch, so 3.27.0 is 3027000. That
// is the lowest number accepted, and 3026000 (3.26.0) is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    SqliteLibraryCheck,
    ::testing::Values(LibraryCase {"current", 3040001, true, ""},
                      LibraryCase {"firstWithVacuumInto", 3027000, true, ""},
                      LibraryCase {
                          "beforeVacuumInto", 3026000, true, "SQLite 3.x is too old: 3.27.0 or later is needed"},
                      LibraryCase {"withoutThreads", 3040001, false, "SQLite 3.x was built without thread safety"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LinkedSqliteLibrary, reportsTheLibraryTheProgramRunsOn)
{
    const LinkedSqliteLibrary library;
    const SqliteLibraryInfo info = library.info();

    EXPECT_TRUE(info.version.startsWith(QStringLiteral("3."))) << info.version.toStdString();
    EXPECT_FALSE(info.sourceId.isEmpty());
    // The test program itself must run on a library that passes the check.
    EXPECT_NO_THROW(library.ensureUsable());
}

} // namespace
