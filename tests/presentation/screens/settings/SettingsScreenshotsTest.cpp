// The settings screens as a user sees them at desktop and phone sizes: no control cut off at the window's side,
// and pictures for the eye when LEDROVO_SCREENSHOT_DIR is set.

#include "SettingsScreenFixture.h"
#include "gui/ui/BottomSheet.h"
#include "presentation/screens/ScreenGrab.h"
#include "presentation/screens/settings/CompanySettingsScreen.h"
#include "presentation/screens/settings/SettingsScreen.h"
#include "support/WaitForTask.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace ledrovo::testing
{
namespace
{

class SettingsScreenshotsTest : public SettingsScreenFixture, public ::testing::WithParamInterface<GrabSize>
{
protected:
    SettingsScreenshotsTest() { applyProgramLook(); }
};

TEST_P(SettingsScreenshotsTest, settingsScreenFitsItsWindow)
{
    registerAndSignIn();
    const GrabSize size = GetParam();
    show<SettingsScreen>(size.widthPixels, size.heightPixels);
    grabAndCheck(&_window, QStringLiteral("settings"), size);
}

TEST_P(SettingsScreenshotsTest, companySettingsScreenFitsItsWindow)
{
    registerAndSignIn();
    const GrabSize size = GetParam();
    auto* screen = show<CompanySettingsScreen>(size.widthPixels, size.heightPixels);
    ASSERT_TRUE(testsupport::waitUntil([screen] { return !screen->isLoading(); }));
    if (auto* city = screen->findChild<QLineEdit*>(QStringLiteral("cityLineEdit")))
        city->setText(QStringLiteral("الخرطوم"));
    if (auto* address = screen->findChild<QPlainTextEdit*>(QStringLiteral("addressTextEdit")))
        address->setPlainText(QStringLiteral("شارع النيل، حي المطار"));
    grabAndCheck(&_window, QStringLiteral("company-settings"), size);
    // The end of the form: the address, the legal numbers and, on narrow windows, the save button.
    auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("companyFormScrollArea"));
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    grabAndCheck(&_window, QStringLiteral("company-settings-end"), size);
    // The logo options rise from the bottom, each entry starting on the reading side.
    screen->findChild<QPushButton*>(QStringLiteral("addLogoButton"))->click();
    auto* sheet = _window.findChild<BottomSheet*>();
    ASSERT_NE(sheet, nullptr);
    grabAndCheck(&_window, QStringLiteral("company-settings-logo-sheet"), size);
    // Dismissed: the options' wait ends (queued) before the page goes.
    sheet->close();
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Sizes,
                         SettingsScreenshotsTest,
                         ::testing::Values(desktopGrab, mobileGrab),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo::testing
