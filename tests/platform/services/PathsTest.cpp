/*
 * Checks that asking for the documents folder creates it in a home that has none. A guard object
 * redirects the environment variables that decide where home is, and puts them back when the test
 * ends.
 */
#include "platform/services/Paths.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace ledrovo
{
namespace
{

// Points the home folder (and the desktop's folder settings) at a fresh folder for one test.
class FreshHome
{
public:
    explicit FreshHome(const QString& home)
        : _home(qgetenv("HOME"))
        , _config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", QDir(home).filePath(QStringLiteral(".config")).toLocal8Bit());
    }
    // An empty saved value may mean the variable was not set, so it is removed instead of being
    // set to nothing.
    ~FreshHome()
    {
        qputenv("HOME", _home);
        if (_config.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", _config);
    }

private:
    QByteArray _home;
    QByteArray _config;
};

TEST(PathsTest, aNewAccountWithoutDocumentsGetsTheFolderOnFirstUse)
{
    testsupport::TemporaryFolder home;
    // Declared after the folder, so it is destroyed first and the environment no longer points
    // there when the folder goes.
    FreshHome fresh(home.path());
    Paths::install(nullptr);
    ASSERT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Documents"))));

    const QString documents = Paths::documents();
    EXPECT_EQ(documents, home.filePath(QStringLiteral("Documents")));
    EXPECT_TRUE(QFileInfo(documents).isDir());
}

} // namespace
} // namespace ledrovo
