#pragma once

// The product form's three linked accounts, each a picker over the tenant's accounts with a loading bar and a
// failure line in its place while the accounts are read or could not be. A choice goes to the form's notifier;
// a chosen account that is no longer in the chart stays chosen, shown by its id.

#include "kit/PickerItemModel.h"
#include "providers/products/ProductForm.h"

#include <QObject>

#include <optional>
#include <utility>

class QStackedWidget;

namespace ledrovo
{

class ProviderContainer;

class FormField;
class ProductFormNotifier;
class RecordPicker;

class ProductAccountFields : public QObject
{
    Q_OBJECT

public:
    struct Choice
    {
        QStackedWidget* stack;
        RecordPicker* picker;
        FormField* field;
    };

    // Object names: revenueAccount…, expenseAccount…, inventoryAccount… (Picker, ProgressBar, ErrorLabel, Field).
    ProductAccountFields(ProviderContainer& container, ProductFormNotifier* notifier, QObject* parent);

    const Choice& revenue() const { return _revenue; }
    const Choice& expense() const { return _expense; }
    const Choice& inventory() const { return _inventory; }
    // Shows the draft's choices and whether the accounts are still read or failed.
    void render();

private:
    Choice _choice(ProductAccount which, const QString& name, const QString& label);
    QList<std::pair<ProductAccount, const Choice*>> _inOrder() const;

    ProductFormNotifier* _notifier;
    PickerItemModel* _accounts;
    QList<PickerItem> _accountItems;
    std::optional<QString> _accountsError;
    bool _areAccountsLoading = true;
    bool _isRendering = false;
    Choice _revenue;
    Choice _expense;
    Choice _inventory;
};

} // namespace ledrovo
