// The sync and backup screen over the stand-in server: what it shows before and after a manual sync, and
// the local backup it writes. Pictures of both moments go to LEDROVO_SCREENSHOT_DIR when it is set.

#include "presentation/screens/settings/CloudSyncScreen.h"

#include "SettingsScreenFixture.h"
#include "core/services/SharedClientAuthInterceptor.h"
#include "data/repositories/ContactRepository.h"
#include "presentation/screens/ScreenGrab.h"
#include "providers/ServiceProviders.h"
#include "providers/SyncProviders.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace ledrovo::testing
{
namespace
{

QPushButton* visibleButton(const QString& objectName)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* button = top->findChild<QPushButton*>(objectName);
        if (button && button->isVisible())
            return button;
    }
    return nullptr;
}

class CloudSyncScreenTest : public SettingsScreenFixture
{
protected:
    CloudSyncScreenTest()
    {
        applyProgramLook();
        auto store = std::make_shared<MemorySecureStore>();
        _container->overrideWith(deviceServiceProvider,
                                 [store](Ref&) { return std::make_shared<DeviceService>(store); });
        // The repositories' client talks to the stand-in too.
        _container->overrideWith(httpClientProvider, [this](Ref& ref) -> std::shared_ptr<HttpClient> {
            std::shared_ptr<AuthService> account = ref.watch(authServiceProvider);
            HttpOptions options;
            options.baseUrl = _server.baseUrl();
            return std::shared_ptr<HttpClient>(createSharedHttpClient(*account, options).release(),
                                               [account](HttpClient* client) { delete client; });
        });
        _container->overrideWith(connectivityProvider, [](Ref&) -> std::shared_ptr<Connectivity> {
            return std::make_shared<RecordingConnectivity>();
        });
    }

    QString text(CloudSyncScreen* screen, const char* objectName)
    {
        auto* label = screen->findChild<QLabel*>(QString::fromUtf8(objectName));
        return label ? label->text() : QString();
    }
};

TEST_F(CloudSyncScreenTest, aManualSyncSendsTheWaitingChangeAndSaysSo)
{
    const QString tenantId = registerAndSignIn();
    ContactRepository contacts(*database());
    NewContact contact {
        .tenantId = tenantId, .contactType = QStringLiteral("customer"), .name = QStringLiteral("آمنة")};
    testsupport::waitForTask(contacts.createContact(contact));
    auto* screen = show<CloudSyncScreen>(desktopGrab.widthPixels, desktopGrab.heightPixels);
    ASSERT_TRUE(testsupport::eventually(
        [&] { return text(screen, "statusIndicatorLabel") == QStringLiteral("تغييرات معلقة"); }));
    EXPECT_EQ(text(screen, "pendingTextLabel"), QStringLiteral("لديك 1 تغيير ينتظر المزامنة مع الخادم."));
    EXPECT_EQ(text(screen, "lastSyncValueLabel"), QStringLiteral("لم تتم المزامنة بعد"));
    grabAndCheck(&_window, QStringLiteral("cloud-sync-before"), desktopGrab);

    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("syncNowButton")), Qt::LeftButton);

    ASSERT_TRUE(testsupport::eventually(
        [&] { return text(screen, "syncMessageLabel") == QStringLiteral("تمت المزامنة بنجاح ✓"); }));
    ASSERT_TRUE(testsupport::eventually(
        [&] { return text(screen, "pendingTextLabel") == QStringLiteral("جميع التغييرات متزامنة"); }));
    ASSERT_TRUE(
        testsupport::eventually([&] { return text(screen, "statusIndicatorLabel") == QStringLiteral("متزامن"); }));
    EXPECT_EQ(text(screen, "lastSyncValueLabel"), QStringLiteral("الآن"));
    EXPECT_EQ(_server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/v1/contacts")), 1);
    grabAndCheck(&_window, QStringLiteral("cloud-sync-after"), desktopGrab);
}

TEST_F(CloudSyncScreenTest, theLocalBackupWritesACopyAndTheRestoreEntryOnlySaysItIsNotThereYet)
{
    registerAndSignIn();
    auto* screen = show<CloudSyncScreen>(mobileGrab.widthPixels, mobileGrab.heightPixels);

    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("localBackupTile")), Qt::LeftButton);
    ASSERT_TRUE(
        testsupport::eventually([] { return visibleButton(QStringLiteral("localBackupConfirmButton")) != nullptr; }));
    QTest::mouseClick(visibleButton(QStringLiteral("localBackupConfirmButton")), Qt::LeftButton);
    ASSERT_TRUE(
        testsupport::eventually([&] { return snackText().startsWith(QStringLiteral("تم حفظ النسخة الاحتياطية:")); }));

    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("restoreBackupTile")), Qt::LeftButton);
    ASSERT_TRUE(
        testsupport::eventually([] { return visibleButton(QStringLiteral("restoreBackupConfirmButton")) != nullptr; }));
    QTest::mouseClick(visibleButton(QStringLiteral("restoreBackupConfirmButton")), Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return snackText() == QStringLiteral("ميزة الاستعادة قيد التطوير"); }));
}

} // namespace
} // namespace ledrovo::testing
