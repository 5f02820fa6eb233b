#pragma once

// The whole application's routes, shell and screens in a right-to-left window over a seeded book: every kind of
// record (accounts, entries, contacts, products, a warehouse with a stock item, an invoice and a debt) exists
// once or more, with its Arabic name beside the English one. Nothing talks to a server: the account service
// points at a closed port and the network reads as gone.

#include "gui/router/Router.h"
#include "gui/router/RouterView.h"
#include "support/ScreenFixture.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

namespace ledrovo::testing
{

// The ids of the records the walk opens by their routes.
struct WalkRecords
{
    QString accountId;
    QString transactionId;
    QString contactId;
    QString productId;
    QString warehouseId;
    QString invoiceId;
};

// One route of the application.
struct WalkCase
{
    const char* name;
    const char* location; // ":account" and the like stand for the seeded record's id
};
void PrintTo(const WalkCase& c, std::ostream* out);

// Every route a user reaches, the records' pages and forms included.
const std::vector<WalkCase>& everyRoute();

// The plain windows shown while it watches, other than `main`: a part of a screen shown before it was placed
// opens as one. Dialogs, menus and tool tips are windows of their own by design and are not counted.
class StrayWindows : public QObject
{
public:
    explicit StrayWindows(const QWidget& main);
    ~StrayWindows() override;

    const QStringList& shown() const { return _shown; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& _main;
    QStringList _shown;
};

class AppWalkFixture : public testsupport::ScreenFixture
{
protected:
    AppWalkFixture();
    ~AppWalkFixture() override;

    // Seeds the book and shows the dashboard in the shell at `size`.
    void start(QSize size);
    Router& appRouter() { return *_appRouter; }
    QWidget* currentPage() const;
    const WalkRecords& records() const { return _records; }
    // The route's location with the seeded records' ids in it.
    QString locationOf(const WalkCase& route) const;

    // Lets the screen finish what it reads (every page and every read it starts in turn) and lay itself out.
    void settleScreen();

private:
    WalkRecords _records;
    std::shared_ptr<Router> _appRouter;
    RouterView* _view = nullptr;
};

} // namespace ledrovo::testing
