/*
 * Offers the same list of accounts in three pickers that share one item model. Accounts arrive
 * through the container's listener, which stores the items, the loading flag and the error before
 * calling render(); a user's pick goes the other way, into the notifier's draft. render() reads
 * the draft afresh, so it has to be called again when the draft changes elsewhere.
 */
#include "presentation/screens/products/ProductAccountFields.h"

#include "data/errors/ErrorMessages.h"
#include "gui/ui/Tone.h"
#include "kit/FormField.h"
#include "kit/RecordPicker.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"
#include "providers/products/ProductFormNotifier.h"

#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>

#include <algorithm>

namespace ledrovo
{

ProductAccountFields::ProductAccountFields(ProviderContainer& container, ProductFormNotifier* notifier, QObject* parent)
    : QObject(parent)
    , _notifier(notifier)
    , _accounts(new PickerItemModel(this))
{
    // The row with the empty id stands for "no account" and is there before the accounts arrive.
    // The pickers are made next and the listener comes last, because its callback renders into
    // them.
    _accounts->setItems({{QString(), tr("-- غير محدد --")}});
    _revenue = _choice(ProductAccount::Revenue, QStringLiteral("revenueAccount"), tr("حساب الإيرادات"));
    _expense = _choice(ProductAccount::Expense, QStringLiteral("expenseAccount"), tr("حساب المصروفات"));
    _inventory = _choice(ProductAccount::Inventory, QStringLiteral("inventoryAccount"), tr("حساب المخزون"));
    container.listen(
        accountsProvider,
        this,
        [this](const AsyncValue<QList<Account>>& accounts) {
            _areAccountsLoading = accounts.isLoading();
            _accountsError
                = accounts.hasError() ? std::optional<QString>(ErrorMessages::forUser(accounts.error())) : std::nullopt;
            // While loading or after a failure without data, the items read earlier are kept.
            if (accounts.hasData()) {
                _accountItems.clear();
                for (const Account& account : accounts.value()) {
                    const QString name
                        = account.nameAr && !account.nameAr->isEmpty() ? *account.nameAr : account.nameEn;
                    _accountItems.append({account.id, name, account.code});
                }
            }
            render();
        },
        true);
}

ProductAccountFields::Choice
ProductAccountFields::_choice(ProductAccount which, const QString& name, const QString& label)
{
    auto* picker = new RecordPicker(_accounts, PickerItemModel::IdRole);
    picker->setObjectName(name + QStringLiteral("Picker"));
    // Filling the pickers in render() can change their selection, and the flag keeps that from
    // being written back to the draft as if the user had chosen. An empty id becomes nullopt, so
    // the draft never receives one as an account.
    connect(picker, &RecordPicker::selectedIdChanged, this, [this, which](const std::optional<QString>& id) {
        if (_isRendering)
            return;
        _notifier->setAccount(which, id && !id->isEmpty() ? id : std::nullopt);
    });
    auto* loading = new QProgressBar;
    loading->setObjectName(name + QStringLiteral("ProgressBar"));
    // Equal limits of zero make Qt show a busy bar without a percentage.
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setMaximumHeight(4);
    auto* failed = new QLabel(tr("خطأ في تحميل الحسابات"));
    failed->setObjectName(name + QStringLiteral("ErrorLabel"));
    Tones::apply(failed, Tone::Danger);
    // The order of the pages matters: render() selects 0 for loading, 1 for the picker and 2 for
    // the failure.
    auto* stack = new QStackedWidget;
    stack->addWidget(loading);
    stack->addWidget(picker);
    stack->addWidget(failed);
    stack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return {stack, picker, new FormField(name, label, stack)};
}

QList<std::pair<ProductAccount, const ProductAccountFields::Choice*>> ProductAccountFields::_inOrder() const
{
    return {{ProductAccount::Revenue, &_revenue},
            {ProductAccount::Expense, &_expense},
            {ProductAccount::Inventory, &_inventory}};
}

void ProductAccountFields::render()
{
    _isRendering = true;
    const ProductDraft& draft = _notifier->state().draft;
    // The chosen ids that are no longer among the accounts stay chosen, shown by their id.
    QList<PickerItem> items {{QString(), tr("-- غير محدد --")}};
    items.append(_accountItems);
    for (const auto& [which, choice] : _inOrder()) {
        const std::optional<QString>& id = draft.account(which);
        // The search covers the rows added in this loop too, so an unknown id "a7" chosen for both
        // revenue and expense is added once.
        if (id && std::none_of(items.cbegin(), items.cend(), [&](const PickerItem& item) { return item.id == *id; }))
            items.append({*id, *id});
    }
    // The model is left alone when ids and titles are unchanged. The sizes are compared first
    // because std::equal reads as many elements from the second list as the first one has.
    if (items.size() != _accounts->items().size()
        || !std::equal(items.cbegin(), items.cend(), _accounts->items().cbegin(), [](const auto& a, const auto& b) {
               return a.id == b.id && a.title == b.title;
           }))
        _accounts->setItems(items);
    // A failure outranks loading: with both set, the error page is shown.
    const int page = _accountsError ? 2 : _areAccountsLoading ? 0 : 1;
    for (const auto& [which, choice] : _inOrder()) {
        choice->stack->setCurrentIndex(page);
        // The selection follows the model's update, so that the chosen id already has its row. No
        // choice selects the row with the empty id.
        choice->picker->setSelectedId(draft.account(which).value_or(QString()));
    }
    _isRendering = false;
}

} // namespace ledrovo
