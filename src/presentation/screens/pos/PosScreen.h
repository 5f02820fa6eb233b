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
class QPushButton;
class QScrollArea;

namespace ledrovo
{

class AppBar;
class ProviderContainer;
class Router;

class PosCartPanel;
class PosCatalogue;
class PosProductGrid;
class PosProductModel;
class PosSaleFlow;
class PosSummaryBar;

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
    void _wireCatalogue();
    void _setSearchText(const QString& text);
    void _setCategory(const QString& category);
    // The grid's products read again from the first page, for the search text and the category.
    void _readProducts();
    void _showProducts();
    void _renderCart();
    void _applyLayout();
    QCoro::Task<> _showProductDetails(Product product);
    QCoro::Task<> _showBarcodeDialog();

    ProviderContainer& _container;
    Router& _router;
    QString _searchText;
    QString _category = QStringLiteral("all");
    bool _isLoaded = false;
    QString _errorText;

    PosProductModel* _model;
    PosSaleFlow* _saleFlow;
    AppBar* _appBar = nullptr;
    QWidget* _toolbar = nullptr;
    PosCatalogue* _catalogue = nullptr;
    PosProductGrid* _grid = nullptr;
    QWidget* _cartColumn = nullptr;
    PosSummaryBar* _summaryBar = nullptr;
};

} // namespace ledrovo
