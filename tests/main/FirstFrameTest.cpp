// The program's start in its window, still hidden while the application is built into it. A process of its own:
// what the font database and the network information hold is the process's, and no earlier case may have filled it.

#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/AppFonts.h"
#include "main/LedrovoApp.h"
#include "main/Main.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/widgets/auth/AuthGuard.h"
#include "providers/dashboard/DashboardProviders.h"
#include "providers/sync/SyncProviders.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QMainWindow>
#include <QNetworkInformation>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

QSet<QString> cairoStyles()
{
    const QStringList styles = QFontDatabase::styles(AppFonts::family);
    return {styles.cbegin(), styles.cend()};
}

// The drop-down mark's file, as the application's style sheet names it.
QString comboArrowFile()
{
    static const QRegularExpression image(QStringLiteral("image:\\s*url\\(([^)]*chevron-down[^)]*)\\)"));
    return image.match(qApp->styleSheet()).captured(1);
}

TEST(FirstFrame, holdsOnlyTheSignInCheckPageAndTheRestOfTheStartFollowsIt)
{
    QMainWindow window;
    startApplication(window);
    auto* app = qobject_cast<LedrovoApp*>(window.centralWidget());
    ASSERT_NE(app, nullptr);
    auto* guard = app->findChild<AuthGuard*>();
    ASSERT_NE(guard, nullptr);

    // However long the window stays hidden, it holds the loading page in the regular and bold faces; the restore of
    // the stored session, the sync service and its network backend, the other faces and the drop-down mark wait.
    QTest::qWait(300);
    EXPECT_EQ(guard->currentKey(), QStringLiteral("loading"));
    ASSERT_NE(guard->currentChild(), nullptr);
    EXPECT_EQ(guard->currentChild()->graphicsEffect(), nullptr) << "the first page is drawn whole, not faded in";
    EXPECT_EQ(cairoStyles(), (QSet<QString> {QStringLiteral("Regular"), QStringLiteral("Bold")}));
    EXPECT_EQ(QNetworkInformation::instance(), nullptr);
    EXPECT_EQ(qApp->styleSheet(), AppTheme::firstFrameStyleSheet(AppTheme::current(), app->textScale()));
    EXPECT_TRUE(comboArrowFile().isEmpty());
    EXPECT_NE(app->router().currentState().name, QStringLiteral("dashboard"));

    // The first frame's rules draw the page as the whole style sheet does.
    window.resize(1280, 720);
    const QImage withFirstFrameRules = window.grab().toImage();
    ASSERT_TRUE(AppTheme::completeStyleSheet(*qApp));
    EXPECT_EQ(window.grab().toImage(), withFirstFrameRules);

    window.show();

    // No session is stored here: after the first frame the check ends on the sign-in pages.
    EXPECT_TRUE(testsupport::waitUntil([guard] { return guard->currentKey() == QStringLiteral("auth_navigator"); }));
    EXPECT_TRUE(cairoStyles().contains(QStringLiteral("SemiBold")));
    EXPECT_EQ(cairoStyles().size(), 8);
    EXPECT_TRUE(QFileInfo::exists(comboArrowFile()));
    EXPECT_EQ(app->router().currentState().name, QStringLiteral("dashboard"));
    // The dashboard reads the book and the sync state as it opens: the program is not closed while they run.
    ProviderContainer& container = app->container();
    EXPECT_TRUE(testsupport::waitUntil([&container] {
        const DashboardState state = container.read(dashboardNotifierProvider);
        return !state.isLoading && state.lastRefresh && container.read(syncStatusProvider).hasData();
    }));
}

} // namespace
