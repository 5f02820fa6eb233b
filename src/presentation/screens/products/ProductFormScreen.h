#pragma once

// Adds a product or a service ("/products/new"), or edits one ("/products/:id/edit"): its kind, names, prices,
// unit, stock, linked accounts and notes. The state lives in the form's notifier, so a resize between the two
// columns of a wide window and the one list of a narrow one keeps everything typed; the narrow layout leaves out
// the description, the currency and the accounts but still saves what they hold.

#include "gui/ui/Icons.h"
#include "providers/products/ProductForm.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace ledrovo
{

class ProviderContainer;
class Router;
class Switch;

class BusyButton;
class FieldAffixes;
class FormColumns;
class FormField;
class FormGuard;
class PageScaffold;
class ProductAccountFields;
class ProductFormNotifier;
class ProductPriceSection;
class ProductTextFields;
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
    void _buildBars();
    void _buildTypeSection();
    void _buildBasicsSection();
    void _buildStockSection();
    void _buildSaveButtons();
    void _buildPage();
    QCoro::Task<> _load();
    QCoro::Task<> _save();
    void _render();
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
    BusyButton* _barSaveButton;
    BusyButton* _toolbarSaveButton;
    QList<BusyButton*> _saveButtons;
    FormGuard* _formGuard;
    QWidget* _typeSection;
    TypeCard* _goodsCard;
    TypeCard* _serviceCard;
    ProductTextFields* _fields;
    ProductPriceSection* _prices;
    Switch* _trackSwitch;
    QLabel* _trackSubtitleLabel;
    QWidget* _stockFields;
    ProductAccountFields* _accountFields;
    QWidget* _basicsSection;
    QWidget* _stockSection;
    QWidget* _pricesSection;
    QWidget* _accountsSection;
    QWidget* _notesSection;
    FormColumns* _columns;
    BusyButton* _bottomSaveButton;
};

} // namespace ledrovo
