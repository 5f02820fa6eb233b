#pragma once

// A root scope over a fresh database file in a temporary documents folder, the cloud-server stand-in, an account
// service over an in-memory store that talks to it, and a router with the settings routes.

#include "data/services/AuthService.h"
#include "gui/router/Router.h"
#include "gui/ui/SnackBarMessenger.h"
#include "platform/services/Clock.h"
#include "platform/services/Paths.h"
#include "platform/services/SecureStore.h"
#include "providers/DatabaseProviders.h"
#include "providers/auth/AuthProvider.h"
#include "providers/dashboard/DashboardProviders.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"
#include "tools/cloud-server/CloudServerProcess.h"

#include <QCoro/QCoroTask>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

namespace ledrovo::testing
{

class SettingsScreenFixture : public ::testing::Test
{
protected:
    SettingsScreenFixture()
    {
        HttpOptions options;
        options.baseUrl = _server.baseUrl();
        _account = std::make_shared<AuthService>(std::make_shared<MemorySecureStore>(), options);
        _container->overrideWith(authServiceProvider, [this](Ref&) { return _account; });
        // The dashboard at "/" (where logging out leads) reads no figures here.
        _container->overrideWith(dashboardNotifierProvider, [](Ref&) {
            return std::make_shared<DashboardNotifier>(DashboardReads {}, std::nullopt);
        });
        _window.setLayout(new QVBoxLayout);
        _window.layout()->setContentsMargins(0, 0, 0, 0);
        _messenger = new SnackBarMessenger(&_window);
    }
    ~SettingsScreenFixture() override
    {
        // Screens first (they hold the container), then the container, then the service its notifier holds.
        qDeleteAll(_window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        settleBookReads();
        _container.reset();
        _account.reset();
    }

    // Reads the screens started (the tenant, the sync status) may still be on the book's worker, and each may
    // start the next: a few queued reads behind them let them land before the book goes.
    void settleBookReads()
    {
        std::shared_ptr<AppDatabase> book = _container->read(databaseProvider);
        for (int round = 0; round < 4; ++round) {
            try {
                testsupport::waitForTask(book->customSelect(QStringLiteral("SELECT 1"), {}), 5000);
            } catch (const std::exception&) {
                return; // a book that cannot be opened has nothing in flight
            }
        }
    }

    template <typename T>
    T wait(QCoro::Task<T> task)
    {
        return QCoro::waitFor(std::move(task));
    }

    // Registers a new account on the stand-in and signs the application in with it; answers the tenant id.
    QString registerAndSignIn(const QString& email = QStringLiteral("owner@example.com"))
    {
        const bool isSignedIn = wait(_container->notifier(authProvider)
                                         .registerAccount(email,
                                                          QStringLiteral("secret123"),
                                                          QStringLiteral("Owner"),
                                                          QStringLiteral("Acme Trading"),
                                                          std::nullopt));
        EXPECT_TRUE(isSignedIn);
        return _container->read(authProvider).tenant->id;
    }

    // The screen inside the test window, at the given width.
    template <typename Screen>
    Screen* show(int widthPixels, int heightPixels = 800)
    {
        auto* screen = new Screen(*_container, _router);
        _window.layout()->addWidget(screen);
        _window.resize(widthPixels, heightPixels);
        _window.show();
        // The screen's first look at the tenant reads the book on its worker: let it land before the test goes
        // on, or a short test ends with the read in flight and the book outliving the fixture.
        EXPECT_TRUE(
            testsupport::waitUntil([this] { return !_container->read(tenantInitializerProvider).isLoading(); }));
        return screen;
    }

    std::shared_ptr<AppDatabase> database() { return _container->read(databaseProvider); }
    QString snackText() const { return _messenger->currentText(); }

    testsupport::TemporaryFolder _folder;
    PathsRootScope _paths {_folder.path()};
    FixedClockScope _clock {QDateTime(QDate(2025, 7, 3), QTime(9, 5, 30))};
    testsupport::CloudServerProcess _server;
    std::shared_ptr<AuthService> _account;
    std::unique_ptr<ProviderContainer> _container = std::make_unique<ProviderContainer>();
    Router _router {RouteTable {{{QStringLiteral("/"),
                                  QStringLiteral("dashboard"),
                                  [](const RouteState&, QWidget* parent) { return new QWidget(parent); }}},
                                {}}};
    QWidget _window;
    SnackBarMessenger* _messenger;
};

} // namespace ledrovo::testing
