#pragma once

// The point of sale ("/pos"). On a wide window: the toolbar, the catalogue (search, category chips, product
// grid) and the cart panel beside it; on a narrow one: the app bar, the catalogue and, while the cart has
// lines, a summary bar that opens the cart in a sheet. The search text and the category live in this object,
// so a change of width keeps them; the cart lives in its provider and outlives the screen.

#include "data/database/tables/Products.h"
#include "platform/state/AsyncValue.h"
#include "providers/pos/PosSale.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace ledrovo
{

class AppBar;
class ProviderContainer;
class Router;

class PosCartPanel;
class PosProductGrid;
class PosProductModel;

class PosScreen : public QWidget
{
    Q_OBJECT

public:
    PosScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~PosScreen() override;

    QString searchText() const { return _searchText; }
    QString selectedCategory() const { return _category; }
    // The products the grid shows, as far as it has read them: those of the category that the search finds.
    const QList<Product>& shownProducts() const;

    // The actions of the screen, as its controls run them.
    void addToCart(const Product& product);
    QCoro::Task<> lookUpBarcode(QString text);
    QCoro::Task<> openCheckout();

signals:
    // The grid shows a new result (after a delivery, a search or a change of category).
    void productsShown();
    // A sale ended and its outcome was shown.
    void saleFinished(const PosSaleResult& result);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildToolbar();
    QWidget* _buildCatalogue();
    QWidget* _buildSummaryBar();
    void _setSearchText(const QString& text);
    void _setCategory(const QString& category);
    void _renderCategories(const AsyncValue<QStringList>& categories);
    // The grid's products read again from the first page, for the search text and the category.
    void _readProducts();
    void _showProducts();
    void _renderCart();
    void _applyLayout();
    QCoro::Task<> _showProductDetails(Product product);
    QCoro::Task<> _showBarcodeDialog();
    QCoro::Task<> _showCartSheet();
    void _finishSale(const PosSaleResult& result);
    QCoro::Task<> _showSuccess(PosSaleResult result);

    ProviderContainer& _container;
    Router& _router;
    QString _searchText;
    QString _category = QStringLiteral("all");
    bool _isLoaded = false;
    QString _errorText;

    PosProductModel* _model;
    AppBar* _appBar = nullptr;
    QWidget* _toolbar = nullptr;
    QLineEdit* _searchEdit = nullptr;
    QWidget* _chipsRow = nullptr;
    QStackedWidget* _gridStack = nullptr;
    PosProductGrid* _grid = nullptr;
    QLabel* _stateLabel = nullptr;
    QWidget* _cartColumn = nullptr;
    QWidget* _summaryBar = nullptr;
    QLabel* _summaryCountLabel = nullptr;
    QLabel* _summaryTotalLabel = nullptr;
};

} // namespace ledrovo
