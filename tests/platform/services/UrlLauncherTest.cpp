/*
 * Checks which links can be opened and which are refused, without opening any on the desktop. A
 * subclass replaces the desktop's scheme lookup with a fixed answer and notes the schemes asked
 * for, so the table can check both the result and whether the desktop was asked at all. The real
 * launcher gets just links it has to refuse, and the recording one is checked by its lists.
 */
#include "platform/services/UrlLauncher.h"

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
    QStringList probedSchemes;
    bool hasHandler = false;

protected:
    // The base class calls this from canLaunch. Noting the scheme first lets a test tell a lookup
    // that said no from a lookup that never took place.
    QCoro::Task<bool> hasSchemeHandler(QString scheme) override
    {
        probedSchemes.append(scheme);
        co_return hasHandler;
    }
};

struct LinkCase
{
    const char* name;
    const char* url;
    bool hasHandler;
    bool canLaunch;
    // The scheme the desktop is expected to be asked about, or empty when it must not be asked.
    const char* probedScheme;
};

class DesktopCanLaunch : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(DesktopCanLaunch, asksTheDesktopOnlyForSchemesOtherThanTheWeb)
{
    const LinkCase& c = GetParam();
    ProbedUrlLauncher launcher;
    launcher.hasHandler = c.hasHandler;

    EXPECT_EQ(testsupport::waitForTask(launcher.canLaunch(QUrl(QString::fromUtf8(c.url)))), c.canLaunch);
    const QStringList expectedProbes
        = *c.probedScheme ? QStringList {QString::fromUtf8(c.probedScheme)} : QStringList {};
    EXPECT_EQ(launcher.probedSchemes, expectedProbes);
}

// The web rows have no handler and still pass, while the rows without a scheme have one and still
// fail: in both the answer comes without a lookup. QUrl puts the scheme in lower case, so HTTP
// counts as http. "wa.me/249" parses as a relative path and so has no scheme.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    DesktopCanLaunch,
    ::testing::Values(LinkCase {"https", "https://wa.me/249912345678?text=hi", false, true, ""},
                      LinkCase {"httpUpperCase", "HTTP://example.com", false, true, ""},
                      LinkCase {"appSchemeWithHandler", "whatsapp://send?text=hi", true, true, "whatsapp"},
                      LinkCase {"appSchemeWithoutHandler", "whatsapp://send?text=hi", false, false, "whatsapp"},
                      LinkCase {"noScheme", "wa.me/249", true, false, ""},
                      LinkCase {"empty", "", true, false, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DesktopUrlLauncher, refusesToLaunchAnInvalidLink)
{
    DesktopUrlLauncher launcher;
    EXPECT_FALSE(testsupport::waitForTask(launcher.launch(QUrl())));
    // The text does parse as a relative path, so it is the lack of a scheme that has to stop it,
    // not just a failed parse.
    EXPECT_FALSE(testsupport::waitForTask(launcher.launch(QUrl(QStringLiteral("no scheme")))));
}

TEST(DesktopUrlLauncher, findsNoHandlerForAnUnheardOfScheme)
{
    // This one uses the real lookup, so the scheme is one that no installed program should have
    // registered.
    DesktopUrlLauncher launcher;
    EXPECT_FALSE(testsupport::waitForTask(launcher.canLaunch(QUrl(QStringLiteral("ledrovo-no-such-scheme://x")))));
}

TEST(RecordingUrlLauncher, keepsWhatWasCheckedAndLaunched)
{
    // The list names the schemes that canLaunch accepts.
    RecordingUrlLauncher launcher({QStringLiteral("https")});
    const QUrl web(QStringLiteral("https://wa.me/249912345678"));
    const QUrl app(QStringLiteral("whatsapp://send?text=hi"));

    EXPECT_TRUE(testsupport::waitForTask(launcher.canLaunch(web)));
    EXPECT_FALSE(testsupport::waitForTask(launcher.canLaunch(app)));
    EXPECT_TRUE(testsupport::waitForTask(launcher.launch(web)));

    // A refused link is recorded as checked too. The launch adds nothing here, so the web link
    // appears once in this list.
    EXPECT_EQ(launcher.checkedUrls(), (QList<QUrl> {web, app}));
    EXPECT_EQ(launcher.launchedUrls(), QList<QUrl> {web});
}

} // namespace
