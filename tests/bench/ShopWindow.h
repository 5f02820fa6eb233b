#pragma once

// The program's window over a copy of the shop book, signed in as the book's business, at 1280×720 and right
// to left, in the program's fonts, palette and style sheet, as the screen benchmarks show it:
//
//     ShopWindow shop(book.copyInto(folder));
//     shop.router->go(QStringLiteral("/contacts"));
//     bench::settle(*shop.database, [] { return true; });
//     ...
//     shop.close([&] { bench::settle(*shop.database, [] { return true; }); });

#include "ShopBook.h"
#include "data/database/AppDatabase.h"
#include "gui/router/Router.h"
#include "gui/router/RouterView.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/AppFonts.h"
#include "main/routes/AppRouter.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DatabaseProviders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace ledrovo::bench
{

struct ShopWindow
{
    explicit ShopWindow(const QString& bookPath)
        : container(std::make_unique<ProviderContainer>())
    {
        container->overrideWith(databaseProvider, [bookPath](Ref&) {
            return std::make_shared<AppDatabase>([bookPath] { return bookPath; });
        });
        const QString tenant = ShopBook::tenantId;
        container->overrideWith(signedInTenantIdProvider, [tenant](Ref&) { return std::optional<QString>(tenant); });
        if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            AppFonts::loadCairo();
            AppTheme::apply(*application, AppTheme::light(), 1.0);
        }
        database = container->read(databaseProvider);
        router = container->read(appRouterProvider);
        window.setLayoutDirection(Qt::RightToLeft);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new RouterView(*router, &window);
        layout->addWidget(view);
        window.resize(1280, 720);
        window.show();
    }

    // Closes the screens, lets the database answer what they asked (`settle`), then lets the program go.
    void close(const std::function<void()>& settle)
    {
        delete view;
        view = nullptr;
        settle();
        router.reset();
        container.reset();
    }

    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<Router> router;
    QWidget window;
    RouterView* view = nullptr;
};

// Runs the event loop until `done` holds and the database has answered every call for a few passes in a row;
// false after a minute.
inline bool settle(const AppDatabase& database, const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(60'000);
    int quietPasses = 0;
    while (quietPasses < 5) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The screens a route left are deleted later; outside a running event loop only this deletes them, and a
        // screen left standing would go on rendering what it watches while the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quietPasses = database.callsInFlight() == 0 && done() ? quietPasses + 1 : 0;
    }
    return true;
}

} // namespace ledrovo::bench
