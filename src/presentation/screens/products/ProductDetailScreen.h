#pragma once

// One product or service ("/products/:id"): its kind, code and state, its prices with the margin, its stock when
// it tracks stock, its details and linked accounts. Wide windows get a toolbar, an information panel beside two
// tabs and a status bar; narrow ones a title bar with a menu over a column of cards. From here the product is
// edited, switched on or off, or deleted after a question. The chosen tab lives here, so a resize keeps it.

#include "data/database/tables/Products.h"
#include "platform/state/AsyncValue.h"
#include "providers/currencies/CurrencyUnits.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QAction;

namespace ledrovo
{

class ProviderContainer;
class Router;

class PageScaffold;
class ProductDetailBars;

class ProductDetailScreen : public QWidget
{
    Q_OBJECT

public:
    ProductDetailScreen(ProviderContainer& container, Router& router, QString productId, QWidget* parent = nullptr);
    ~ProductDetailScreen() override;

    std::optional<Product> product() const { return _product; }
    QSize minimumSizeHint() const override { return {320, 240}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _addNarrowActions();
    QWidget* _buildDesktopBody(QWidget* toolbar);
    void _showProduct(const AsyncValue<std::optional<Product>>& product);
    void _applyLayout();
    void _edit();
    QCoro::Task<> _toggleActive();
    QCoro::Task<> _confirmDelete();

    ProviderContainer& _container;
    Router& _router;
    QString _productId;
    std::optional<Product> _product;
    CurrencyUnits _units;
    bool _isDesktop = true;

    PageScaffold* _page;
    std::unique_ptr<ProductDetailBars> _bars;
    QWidget* _desktopBody;
    QScrollArea* _panelScroll;
    QTabWidget* _tabs;
    QScrollArea* _additionalScroll;
    QScrollArea* _mobileScroll;
    QAction* _toggleAction;
};

} // namespace ledrovo
