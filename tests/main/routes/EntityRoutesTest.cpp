/*
 * Checks which page two sets of entity routes put on top for a location. A router is built for
 * each case from a contacts set and a transactions set; the test matches one location against it
 * and compares the name and id of the last page in the returned list. The sets differ in one point
 * besides their words: transactions gives its own name for the create page, while contacts leaves
 * that name to the pattern made from the singular.
 */
#include "main/routes/EntityRoutes.h"

#include "gui/router/Router.h"

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

struct LocationCase
{
    const char* name;
    const char* location;
    const char* routeName; // of the page on top; nullptr: no route
    // Expected id in the path. It is empty for pages whose path carries none, and it is not
    // compared when routeName is null.
    const char* id;
};

class EntityRoutesMatching : public ::testing::TestWithParam<LocationCase>
{
protected:
    EntityRoutesMatching()
        : _router(ledrovo::RouteTable {{entityRoutes({.path = QStringLiteral("/contacts"),
                                                      .plural = QStringLiteral("contacts"),
                                                      .singular = QStringLiteral("contact"),
                                                      .list = page,
                                                      .create = page,
                                                      .details = page,
                                                      .edit = page}),
                                        entityRoutes({.path = QStringLiteral("/transactions"),
                                                      .plural = QStringLiteral("transactions"),
                                                      .singular = QStringLiteral("transaction"),
                                                      .list = page,
                                                      .create = page,
                                                      .details = page,
                                                      .edit = page,
                                                      .newName = QStringLiteral("new-transaction")})},
                                       {}})
    {
    }

    // One builder serves for all the pages, because the test reads route states and never looks at
    // a widget.
    static QWidget* page(const RouteState&, QWidget* parent) { return new QWidget(parent); }

    Router _router;
};

TEST_P(EntityRoutesMatching, opensTheRouteOfTheLocation)
{
    const LocationCase& row = GetParam();
    const QList<RouteState> pages = _router.match(QString::fromLatin1(row.location));
    // An unmatched location must give an empty list. Returning here also keeps last() from running
    // on that list.
    if (!row.routeName) {
        EXPECT_TRUE(pages.isEmpty());
        return;
    }
    // Has to stop the test, since last() on an empty QList is undefined.
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.last().name, QString::fromLatin1(row.routeName));
    EXPECT_EQ(pages.last().pathParameters.value(QStringLiteral("id")), QString::fromLatin1(row.id));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    EntityRoutesMatching,
    ::testing::Values(LocationCase {"list", "/contacts", "contacts", ""},
                      LocationCase {"newIsNeverAnId", "/contacts/new", "contact-new", ""},
                      LocationCase {"details", "/contacts/42", "contact-details", "42"},
                      LocationCase {"edit", "/contacts/42/edit", "contact-edit", "42"},
                      LocationCase {"givenName", "/transactions/new", "new-transaction", ""},
                      LocationCase {"patternNameBesideAGivenOne", "/transactions/7/edit", "transaction-edit", "7"},
                      LocationCase {"unknownChild", "/contacts/42/delete", nullptr, ""}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
