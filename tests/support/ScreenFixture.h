#pragma once

// A root scope for screen tests over a fresh book: the database file in a temporary documents folder, a fixed
// clock and time zone, a signed-in tenant (no server: the sign-in state is overridden), a router, the light
// theme with the Cairo font (the application's own look; put back afterwards), and a right-to-left window with
// the app-wide messenger. A screen opens inside the window; the book can be seeded with made-up records,
// and the window photographed at the desktop and mobile sizes.
//
//     class ContactsScreenTest : public testsupport::ScreenFixture {};
//     TEST_F(ContactsScreenTest, listsTheSeededContacts)
//     {
//         seed({.contacts = 30});
//         auto* screen = open<ContactsScreen>(desktopSize);
//         saveScreenshots(u"contacts"_s);
//     }

#include "gui/router/Router.h"
#include "platform/services/Clock.h"
#include "platform/services/Paths.h"
#include "platform/state/ProviderContainer.h"
#include "support/BookSeeder.h"
#include "support/TestSupport.h"
#include "support/TimeZoneScope.h"

#include <QFont>
#include <QPalette>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>

namespace ledrovo
{

class SnackBarMessenger;
class AppDatabase;
} // namespace ledrovo

namespace testsupport
{

using ledrovo::ProviderContainer;
using ledrovo::Router;
using ledrovo::SnackBarMessenger;

class ScreenFixture : public ::testing::Test
{
public:
    static constexpr QSize desktopSize {1280, 720};
    static constexpr QSize mobileSize {500, 800};
    // 2025-07-03 09:05:30 local time, in a zone two hours east of UTC.
    static QDateTime now();
    static QString tenantId() { return QStringLiteral("screen-tenant"); }

protected:
    ScreenFixture();
    ~ScreenFixture() override;

    ProviderContainer& container() { return *_container; }
    Router& router() { return _router; }
    std::shared_ptr<ledrovo::AppDatabase> database();
    QWidget& window() { return _window; }
    SnackBarMessenger& messenger() { return *_messenger; }

    SeededBook seed(SeedCounts counts);
    // Records the tenant's exchange rate of the pair, as the rates screen does, effective at `effective`.
    void recordRate(const QString& fromCurrency, const QString& toCurrency, double rate, const QDateTime& effective);

    // Puts the screen in the window (taking it over), shows it at `size` and lets it lay itself out.
    void show(QWidget* screen, QSize size = desktopSize);
    template <typename Screen>
    Screen* open(QSize size = desktopSize)
    {
        auto* screen = new Screen(*_container, _router);
        show(screen, size);
        return screen;
    }
    void resizeTo(QSize size);

    // Saves the window at 1280×720 and at 500×800 as <name>-1280x720.png and <name>-500x800.png, in the folder
    // LEDROVO_SCREENSHOT_DIR names (else in the test's temporary folder), and answers the files' paths. Each picture
    // must show something, with the named controls within the window's sides (support/PictureChecks.h).
    QStringList saveScreenshots(const QString& name);
    // Whether the window's visible part named `objectName` is shown whole at the window's present size.
    ::testing::AssertionResult pictured(const QString& objectName);

private:
    // The application's look before the fixture, put back when it ends.
    struct LookBefore
    {
        QString styleName;
        QString styleSheet;
        QPalette palette;
        QFont font;
    };

    LookBefore _lookBefore;
    TimeZoneScope _zone {"CAT-2"};
    TemporaryFolder _folder;
    ledrovo::PathsRootScope _paths {_folder.path()};
    ledrovo::FixedClockScope _clock {now()};
    std::unique_ptr<ProviderContainer> _container;
    Router _router;
    QWidget _window;
    SnackBarMessenger* _messenger;
};

} // namespace testsupport
