#pragma once

// Adds a product or a service ("/products/new"), or edits one ("/products/:id/edit"): its kind, names, prices,
// unit, stock, linked accounts and notes. The state lives in the form's notifier, so a resize between the two
// columns of a wide window and the one list of a narrow one keeps everything typed; the narrow layout leaves out
// the description, the currency and the accounts but still saves what they hold.

#include "gui/ui/Icons.h"
#include "kit/PickerItemModel.h"
#include "providers/products/ProductForm.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <map>
#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QVBoxLayout;

namespace ledrovo
{

class ProviderContainer;
class Router;
class Switch;

class BusyButton;
class FieldAffixes;
class FormField;
class FormGuard;
class PageScaffold;
class ProductFormNotifier;
class RecordPicker;
class TypeCard;

class ProductFormScreen : public QWidget
{
    Q_OBJECT

public:
    // No id: a new product or service.
    ProductFormScreen(ProviderContainer& container,
                      Router& router,
                      std::optional<QString> productId = std::nullopt,
                      QWidget* parent = nullptr);

    ProductFormNotifier* notifier() const { return _notifier; }
    QSize minimumSizeHint() const override { return {320, 240}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct AccountList
    {
        QStackedWidget* stack;
        RecordPicker* picker;
        FormField* field;
    };

    FormField* _textField(ProductField field, const QString& name, const QString& label, bool isNumber = false);
    FormField* _notesField(ProductField field, const QString& name, const QString& label);
    QComboBox* _choiceBox(const QString& name);
    AccountList _accountList(ProductAccount which, const QString& name, const QString& label);
    QWidget* _section(const QString& name, const QString& title, IconName icon, const QList<QWidget*>& fields);
    QCoro::Task<> _load();
    QCoro::Task<> _save();
    void _fillTexts();
    void _render();
    void _renderAccounts();
    void _applyLayout();
    QString _kindWord(bool isDefinite) const;

    ProviderContainer& _container;
    Router& _router;
    std::optional<QString> _productId;
    ProductFormNotifier* _notifier;
    bool _isDesktop = true;
    bool _isRendering = false;

    PageScaffold* _page;
    QWidget* _desktopBar;
    QLabel* _titleLabel;
    QList<BusyButton*> _saveButtons;
    FormGuard* _formGuard;
    QWidget* _typeSection;
    TypeCard* _goodsCard;
    TypeCard* _serviceCard;
    std::map<ProductField, FormField*> _fields;
    std::map<ProductField, QWidget*> _inputs;
    FieldAffixes* _unitPriceAffixes;
    FieldAffixes* _costPriceAffixes;
    FieldAffixes* _taxRateAffixes;
    QComboBox* _unitComboBox;
    QComboBox* _currencyComboBox;
    FormField* _currencyField;
    Switch* _trackSwitch;
    QLabel* _trackSubtitleLabel;
    QWidget* _stockFields;
    PickerItemModel* _accounts;
    QList<PickerItem> _accountItems;
    std::optional<QString> _accountsError;
    bool _areAccountsLoading = true;
    std::map<ProductAccount, AccountList> _accountLists;
    QWidget* _basicsSection;
    QWidget* _stockSection;
    QWidget* _pricesSection;
    QWidget* _accountsSection;
    QWidget* _notesSection;
    QVBoxLayout* _firstColumn;
    QVBoxLayout* _secondColumn;
    QWidget* _secondColumnHost;
    BusyButton* _bottomSaveButton;
};

} // namespace ledrovo
