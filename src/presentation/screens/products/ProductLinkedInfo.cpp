/*
 * Builds the product page's tab of additional information from cards stacked in one column. Most
 * of it comes straight from the product row, but the row holds only the ids of its linked
 * accounts, so each link listens to the provider of its account and fills in the name when it
 * arrives. Until then the link shows a spinner. The widgets keep no state of the page, and a click
 * only passes the account id to the callback the page supplied.
 */
#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "kit/KitWidgets.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/products/ProductDetailPanels.h"
#include "providers/DataProviders.h"
#include "providers/products/ProductDetail.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace ledrovo::ProductDetailPanels
{

namespace
{

// Free functions have no tr() of their own, so the texts are looked up in the context of the
// screen class, whose own tr() uses the same one.
QString productLinkedInfoText(const char* source)
{
    return QCoreApplication::translate("ledrovo::ProductDetailScreen", source);
}

// A linked account: its name as a button that opens it, "not set" without one; each link reads its own account.
QWidget* accountLink(ProviderContainer& container,
                     const std::function<void(const QString&)>& openAccount,
                     const QString& name,
                     const QString& label,
                     const std::optional<QString>& accountId)
{
    auto* row = new QWidget;
    row->setObjectName(name + QStringLiteral("LinkRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, ThemeData::Spacing::small, 0, ThemeData::Spacing::small);
    line->addWidget(text(label), 1);
    // Without an id there is nothing to read: the row is finished here and no listener is added.
    if (!accountId) {
        line->addWidget(dimmed(text(productLinkedInfoText("غير محدد"), name + QStringLiteral("NoneLabel"))));
        return row;
    }
    auto* spinner = new CircularProgressIndicator;
    spinner->setFixedSize(16, 16);
    line->addWidget(spinner);
    // Each link reads its own account; an account of another tenant is a failure and shows the bare id.
    const QString id = *accountId;
    // The callback holds plain pointers to the line and the spinner, which belong to the row. The
    // guard tells whether the row, and so both of them, still exists.
    QPointer<QWidget> guard(row);
    container.listen(
        accountProvider(id),
        row,
        [openAccount, guard, line, spinner, id, name](const AsyncValue<std::optional<Account>>& account) {
            // Loading leaves the spinner running; only a value or an error goes on.
            if (!guard || account.isLoading())
                return;
            spinner->hide();
            if (account.hasError()) {
                // A plain label instead of a button, so an account that could not be read cannot
                // be opened from here.
                line->addWidget(text(id, name + QStringLiteral("IdLabel")));
                return;
            }
            const std::optional<Account>& found = account.value();
            // The Arabic name is preferred, then the English one, and the id stands in when no row
            // was found. An empty Arabic name counts as missing: "" with the English name "Sales"
            // shows "Sales".
            const QString shown = !found                     ? id
                : found->nameAr && !found->nameAr->isEmpty() ? *found->nameAr
                                                             : found->nameEn;
            auto* button = new QPushButton(shown);
            button->setObjectName(name + QStringLiteral("LinkButton"));
            button->setProperty("variant", QStringLiteral("text"));
            // Callback and id are captured by value because the click comes long after
            // additionalInfo has returned.
            QObject::connect(button, &QPushButton::clicked, button, [openAccount, id] { openAccount(id); });
            line->addWidget(button);
        },
        true);
    return row;
}

} // namespace

QWidget*
additionalInfo(const Product& product, ProviderContainer& container, std::function<void(const QString&)> openAccount)
{
    QList<QWidget*> parts;
    // A missing and an empty description are treated alike: the heading is left out together with
    // the card.
    if (product.description && !product.description->isEmpty()) {
        parts.append(heading(productLinkedInfoText("الوصف")));
        parts.append(card({column({text(*product.description, QStringLiteral("descriptionLabel"))}, 0, false)}));
    }
    parts.append(heading(productLinkedInfoText("الحسابات المرتبطة")));
    QList<QWidget*> links {accountLink(container,
                                       openAccount,
                                       QStringLiteral("revenueAccount"),
                                       productLinkedInfoText("حساب الإيرادات"),
                                       product.revenueAccountId),
                           divider(),
                           accountLink(container,
                                       openAccount,
                                       QStringLiteral("expenseAccount"),
                                       productLinkedInfoText("حساب المصروفات"),
                                       product.expenseAccountId)};
    // Only goods have a stock account to show. The divider goes in before the link, so dividers
    // stand only between links: one for the two links of a service, two for the three of goods.
    if (isGoods(product)) {
        links.append(divider());
        links.append(accountLink(container,
                                 openAccount,
                                 QStringLiteral("inventoryAccount"),
                                 productLinkedInfoText("حساب المخزون"),
                                 product.inventoryAccountId));
    }
    // Rows in a card touch, since each brings its own margins, and the column adds no free space
    // at its end.
    parts.append(card({column(links, 0, false)}));
    parts.append(heading(productLinkedInfoText("معلومات النظام")));
    parts.append(card({column(
        {infoRow(QStringLiteral("createdAt"),
                 IconName::Calendar,
                 productLinkedInfoText("تاريخ الإنشاء"),
                 text(ProductDetail::dateText(product.createdAt)),
                 false),
         infoRow(QStringLiteral("updatedAt"),
                 IconName::Refresh,
                 productLinkedInfoText("آخر تحديث"),
                 text(ProductDetail::dateText(product.updatedAt)),
                 false),
         infoRow(QStringLiteral("syncState"),
                 IconName::Sync,
                 productLinkedInfoText("حالة المزامنة"),
                 text(product.isSynced ? productLinkedInfoText("متزامن") : productLinkedInfoText("في انتظار المزامنة")),
                 false)},
        0,
        false)}));
    // The outer column uses the page defaults, so the free space at its end keeps the cards at the
    // top of a tall tab.
    return column(parts);
}

} // namespace ledrovo::ProductDetailPanels
