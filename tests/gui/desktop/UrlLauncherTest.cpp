/*
 * Checks which links the desktop launcher offers to open, what it asks the system before it
 * answers, and that a refused link is not printed. A subclass overrides the two system questions
 * with preset answers and records them, so the table of cases does not depend on the machine.
 * Other tests run the real launcher, one of them with an environment in which no opener can be
 * found. That one changes state shared by the whole process and puts it back before its checks.
 * The last test covers the recording launcher.
 */
#include "gui/desktop/UrlLauncher.h"

#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// The desktop launcher with the scheme registry answered by the test.
class ProbedUrlLauncher : public DesktopUrlLauncher
{
public:
    // Both questions are noted in one list, the browser one as "web", so a single comparison shows
    // which was asked and that nothing else was.
    QStringList probedSchemes;
    bool hasHandler = false;
    bool hasBrowser = true;

protected:
    QCoro::Task<bool> hasWebBrowser() override
    {
        probedSchemes.append(QStringLiteral("web"));
        co_return hasBrowser;
    }

    // The scheme is taken by value: a coroutine copies its parameters into its frame, where a
    // reference could dangle after a suspension.
    QCoro::Task<bool> hasSchemeHandler(QString scheme) override
    {
        probedSchemes.append(scheme);
        co_return hasHandler;
    }
};

// One row: `hasHandler` and `hasBrowser` are the answers given to the launcher, `canLaunch` and
// `probedScheme` what is expected of it. The rows are filled by position, so the order of the
// fields matters.
struct LinkCase
{
    const char* name;
    const char* url;
    bool hasHandler;
    bool canLaunch;
    const char* probedScheme;
    bool hasBrowser;
};

class DesktopCanLaunch : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(DesktopCanLaunch, asksForABrowserForWebLinksAndForAHandlerForOtherSchemes)
{
    const LinkCase& c = GetParam();
    ProbedUrlLauncher launcher;
    launcher.hasHandler = c.hasHandler;
    launcher.hasBrowser = c.hasBrowser;

    EXPECT_EQ(testsupport::waitForTask(launcher.canLaunch(QUrl(QString::fromUtf8(c.url)))), c.canLaunch);
    // An empty `probedScheme` starts with the terminating null, which reads as false, and then no
    // question at all is expected.
    const QStringList expectedProbes
        = *c.probedScheme ? QStringList {QString::fromUtf8(c.probedScheme)} : QStringList {};
    EXPECT_EQ(launcher.probedSchemes, expectedProbes);
}

// The answer that should not count is often set against the expected result. "httpsWithoutBrowser"
// has a handler but no browser and must give false after asking only "web"; "noScheme" has both
// and must give false without asking.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DesktopCanLaunch,
    ::testing::Values(LinkCase {"https", "https://wa.me/249912345678?text=hi", false, true, "web", true},
                      LinkCase {"httpsWithoutBrowser", "https://wa.me/249912345678?text=hi", true, false, "web", false},
                      LinkCase {"httpUpperCase", "HTTP://example.com", false, true, "web", true},
                      LinkCase {"appSchemeWithHandler", "whatsapp://send?text=hi", true, true, "whatsapp", true},
                      LinkCase {"appSchemeWithoutHandler", "whatsapp://send?text=hi", false, false, "whatsapp", true},
                      LinkCase {"noScheme", "wa.me/249", true, false, "", true},
                      LinkCase {"empty", "", true, false, "", true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DesktopUrlLauncher, refusesToLaunchAnInvalidLink)
{
    DesktopUrlLauncher launcher;
    EXPECT_FALSE(testsupport::waitForTask(launcher.launch(QUrl())));
    // Text that is not empty but names no scheme must be refused like the empty URL above.
    EXPECT_FALSE(testsupport::waitForTask(launcher.launch(QUrl(QStringLiteral("no scheme")))));
}

// Global because a Qt message handler is a plain function that is given no context of its own; a
// test clears the list before it installs the handler.
QStringList frameworkMessages;

void recordFrameworkMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    frameworkMessages.append(message);
}

// A desktop with no opener and no browser: the link is neither offered nor started, and nothing prints it (it
// carries the whole message of a WhatsApp send).
TEST(DesktopUrlLauncher, withoutAnOpenerRefusesWebLinksWithoutPrintingThem)
{
    testsupport::TemporaryFolder emptyFolder;
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    // With an empty folder as the whole search path and no BROWSER, a lookup of an opener by name
    // finds nothing, whatever the machine has installed.
    qputenv("PATH", emptyFolder.path().toLocal8Bit());
    qunsetenv("BROWSER");
    frameworkMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordFrameworkMessage);

    DesktopUrlLauncher launcher;
    const QUrl url(QStringLiteral("https://wa.me/249912345678?text=%D8%B3%D9%84%D8%A7%D9%85"));
    const bool canLaunch = testsupport::waitForTask(launcher.canLaunch(url));
    const bool isLaunched = testsupport::waitForTask(launcher.launch(url));

    // The handler and the environment belong to the process, so they are put back before the
    // checks and later tests find them as they were.
    qInstallMessageHandler(previous);
    qputenv("PATH", path);
    // `qgetenv` gives the same empty array for an unset and an empty variable; in both cases
    // BROWSER stays unset.
    if (!browser.isEmpty())
        qputenv("BROWSER", browser);
    EXPECT_FALSE(canLaunch);
    EXPECT_FALSE(isLaunched);
    // Other messages are allowed: only one that carries the link's host fails the test, and then
    // the whole list is shown.
    EXPECT_TRUE(frameworkMessages.filter(QStringLiteral("wa.me")).isEmpty())
        << frameworkMessages.join(u'\n').toStdString();
}

TEST(DesktopUrlLauncher, findsNoHandlerForAnUnheardOfScheme)
{
    DesktopUrlLauncher launcher;
    // This goes through the launcher's own scheme lookup, with no preset answer in between.
    EXPECT_FALSE(testsupport::waitForTask(launcher.canLaunch(QUrl(QStringLiteral("ledrovo-no-such-scheme://x")))));
}

TEST(RecordingUrlLauncher, keepsWhatWasCheckedAndLaunched)
{
    // The constructor takes the schemes that count as launchable, here only "https".
    RecordingUrlLauncher launcher({QStringLiteral("https")});
    const QUrl web(QStringLiteral("https://wa.me/249912345678"));
    const QUrl app(QStringLiteral("whatsapp://send?text=hi"));

    EXPECT_TRUE(testsupport::waitForTask(launcher.canLaunch(web)));
    EXPECT_FALSE(testsupport::waitForTask(launcher.canLaunch(app)));
    EXPECT_TRUE(testsupport::waitForTask(launcher.launch(web)));

    // A refused link is recorded as checked too, whereas the launched list holds only what was
    // passed to `launch`.
    EXPECT_EQ(launcher.checkedUrls(), (QList<QUrl> {web, app}));
    EXPECT_EQ(launcher.launchedUrls(), QList<QUrl> {web});
}

} // namespace
