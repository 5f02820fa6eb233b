/*
 * Keeps one product on screen by listening to its provider: each value goes through _showProduct,
 * which picks the loading, error or content view, and then through _applyLayout, which fills the
 * panels of the wide or the narrow layout. Both layouts are built once in the constructor and
 * share _product and _units; only the contents of their scroll areas are replaced. Changes of the
 * currency units and resizes across the layout limit lead back to _applyLayout, which needs a
 * loaded product. Switching and deleting run as detached coroutines that may outlive the page, so
 * they check a QPointer after a wait before they touch it.
 */
#include "presentation/screens/products/ProductDetailScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AppBar.h"
#include "kit/ConfirmDialog.h"
#include "kit/DeletionQuestion.h"
#include "kit/DesktopStatusBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/DetailPageFill.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/ResponsiveContext.h"
#include "kit/TintedBox.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/products/ProductDetailBars.h"
#include "presentation/screens/products/ProductDetailPanels.h"
#include "providers/BookChanges.h"
#include "providers/products/ProductDetail.h"
#include "providers/products/ProductForm.h"
#include "providers/products/ProductProviders.h"
#include "providers/products/ProductWrites.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

namespace
{

// Fixed width of the information panel in pixels; the tabs beside it take the rest of the row.
constexpr int infoPanelWidth = 400;

// Swaps the content of a scroll area. The area owns the new widget afterwards.
void clearScroll(QScrollArea* scroll, QWidget* content)
{
    // takeWidget() hands the old widget back to us, so setWidget() does not delete it on the spot.
    // deleteLater() leaves it alive until control is back in the event loop, which matters when
    // the swap was set off from one of its own signals.
    if (QWidget* old = scroll->takeWidget())
        old->deleteLater();
    scroll->setWidget(content);
}

} // namespace

using namespace ProductDetailPanels;

// The order counts: the actions, the bars and both bodies must exist before the listeners are
// added, because a product that arrives goes straight to _applyLayout, which uses them all.
ProductDetailScreen::ProductDetailScreen(ProviderContainer& container,
                                         Router& router,
                                         QString productId,
                                         QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _productId(std::move(productId))
{
    setObjectName(QStringLiteral("productDetailScreen"));
    _page = new PageScaffold(QString(), this);

    _addNarrowActions();
    _bars = std::make_unique<ProductDetailBars>(ProductDetailBars::Actions {
        .back = [this] { _router.pop(); },
        .edit = [this] { _edit(); },
        .remove = [this] { startDetached(_confirmDelete(), QStringLiteral("ProductDetailScreen::_confirmDelete")); },
        .toggle = [this] { startDetached(_toggleActive(), QStringLiteral("ProductDetailScreen::_toggleActive")); }});
    // The bars come first, since _buildDesktopBody also takes the status bar from _bars.
    _desktopBody = _buildDesktopBody(_bars->toolbar());
    _mobileScroll = scrollingPage(new QWidget);

    auto* body = new QWidget;
    QVBoxLayout* bodyColumn = DetailPageFill::flatColumn(body);
    bodyColumn->addWidget(_desktopBody);
    bodyColumn->addWidget(_mobileScroll);
    DetailPageFill::fillLoading(this, _page, body);

    container.listen(
        productProvider(_productId), this, [this](const auto& product) { _showProduct(product); }, true);
    // The prices are shown at the decimals of the product's currency, once the currencies are read.
    container.listen(
        currencyUnitsProvider,
        this,
        [this](const AsyncValue<CurrencyUnits>& units) {
            // Loading and error states leave the last known units in place, and equal units cause
            // no rebuild. Units that arrive before the product are only stored; _showProduct uses
            // them when it lays the page out.
            if (!units.hasData() || units.value() == _units)
                return;
            _units = units.value();
            if (_product)
                _applyLayout();
        },
        true);
    // A sale, a purchase or a stock count elsewhere moves the figures shown here.
    onBookChanged(
        container, this, BookChanges::figureTables(), [this] { _container.refresh(productProvider(_productId)); });
}

// Narrow windows: edit and a menu of toggle and delete in the title bar.
void ProductDetailScreen::_addNarrowActions()
{
    auto* editButton = new QToolButton;
    editButton->setObjectName(QStringLiteral("productEditButton"));
    editButton->setIcon(Icons::icon(IconName::Edit));
    editButton->setToolTip(tr("تعديل"));
    connect(editButton, &QToolButton::clicked, this, [this] { _edit(); });
    _page->addAction(editButton);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("productActionsMenu"));
    // The wording is a start value: _applyLayout sets the text and icon from the product's
    // isActive each time.
    _toggleAction = menu->addAction(tr("تعطيل"), this, [this] {
        startDetached(_toggleActive(), QStringLiteral("ProductDetailScreen::_toggleActive"));
    });
    _toggleAction->setObjectName(QStringLiteral("toggleAction"));
    QAction* deleteAction = menu->addAction(
        Icons::icon(IconName::Delete, IconStyle::Outlined, AppTheme::current().danger.foreground),
        tr("حذف"),
        this,
        [this] { startDetached(_confirmDelete(), QStringLiteral("ProductDetailScreen::_confirmDelete")); });
    deleteAction->setObjectName(QStringLiteral("deleteAction"));
    auto* menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("productMenuButton"));
    menuButton->setIcon(Icons::icon(IconName::Settings));
    menuButton->setToolTip(tr("المزيد"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setMenu(menu);
    _page->addAction(menuButton);
}

// Wide windows: the toolbar, the panel beside the tabs, the status bar.
QWidget* ProductDetailScreen::_buildDesktopBody(QWidget* toolbar)
{
    _panelScroll = scrollingPage(new QWidget);
    _panelScroll->setFixedWidth(infoPanelWidth);
    _additionalScroll = scrollingPage(new QWidget);
    auto* movements = column({iconLabel(IconName::Refresh, 64, AppTheme::current().onSurfaceVariant),
                              dimmed(text(tr("سجل الحركات قريباً"))),
                              styled(text(tr("سيتم عرض حركات البيع والشراء والتعديلات")), TextStyle::BodySmall)});
    for (QLabel* label : movements->findChildren<QLabel*>())
        label->setAlignment(Qt::AlignCenter);
    // The column already ends in free space, as page columns do, so a stretch in front as well
    // centres the placeholder vertically.
    qobject_cast<QVBoxLayout*>(movements->layout())->insertStretch(0);
    _tabs = new QTabWidget;
    _tabs->setObjectName(QStringLiteral("productTabWidget"));
    _tabs->addTab(_additionalScroll, tr("معلومات إضافية"));
    _tabs->addTab(movements, tr("الحركات"));

    auto* desktopBody = new QWidget;
    QVBoxLayout* desktopColumn = DetailPageFill::flatColumn(desktopBody);
    desktopColumn->addWidget(toolbar);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(_panelScroll);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::VLine);
    rule->setProperty("divider", true);
    row->addWidget(rule);
    // Only the tabs have a stretch factor, so extra width goes to them and the panel keeps its
    // own.
    row->addWidget(_tabs, 1);
    desktopColumn->addLayout(row, 1);
    desktopColumn->addWidget(_bars->statusBar());
    return desktopBody;
}

// Defined here because the header only forward-declares ProductDetailBars, and unique_ptr needs
// the complete type to delete it.
ProductDetailScreen::~ProductDetailScreen() = default;

void ProductDetailScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Panels are rebuilt only when the width crosses the layout limit, not on each resize step.
    // Without a product there is nothing to lay out, and the first _applyLayout reads the layout
    // itself.
    if (ResponsiveContext::of(this).useDesktopLayout() != _isDesktop && _product)
        _applyLayout();
}

// Sorts a provider state into loading, error, no such row, or content. Loading is tested first, so
// a reload never reaches the branches that replace the page.
void ProductDetailScreen::_showProduct(const AsyncValue<std::optional<Product>>& product)
{
    // A reload keeps the product on screen until the new value arrives.
    if (product.isLoading() && _product)
        return;
    if (product.isLoading()) {
        _page->showLoading();
        return;
    }
    if (product.hasError()) {
        // Forgetting the product means that a resize no longer lays out stale data and that the
        // next load shows the loading view.
        _product.reset();
        // In a wide window _applyLayout hides the title bar, so it is switched on again here to
        // carry the error title.
        _page->setAppBarVisible(true);
        _page->appBar()->setTitle(tr("خطأ"));
        _page->showError(tr("خطأ: ") + ErrorMessages::forUser(product.error()));
        return;
    }
    _product = product.value();
    // The read succeeded but found no row for this id, which is a different case from a failed
    // read.
    if (!_product) {
        _page->setAppBarVisible(true);
        _page->appBar()->setTitle(tr("المنتج غير موجود"));
        _page->showError(tr("المنتج أو الخدمة غير موجودة"));
        return;
    }
    _page->showContent();
    _applyLayout();
}

// Precondition: _product holds a value, which each caller checks first. Only the panels of the
// visible layout are rebuilt; the hidden ones may be out of date, but a change of layout comes
// through here and fills them before they are seen.
void ProductDetailScreen::_applyLayout()
{
    _isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    const Product& product = *_product;
    _page->setAppBarVisible(!_isDesktop);
    _desktopBody->setVisible(_isDesktop);
    _mobileScroll->setVisible(!_isDesktop);
    _page->appBar()->setTitle(ProductDetail::displayName(product));
    _toggleAction->setText(product.isActive ? tr("تعطيل") : tr("تفعيل"));
    _toggleAction->setIcon(
        product.isActive ? Icons::icon(IconName::Close, IconStyle::Outlined, AppTheme::current().warning.foreground)
                         : Icons::icon(IconName::Check, IconStyle::Outlined, AppTheme::current().success.foreground));
    if (!_isDesktop) {
        // Until the currencies are read, _units is default-constructed and gives the decimals; the
        // units listener then runs this again with the real ones.
        clearScroll(_mobileScroll, ProductDetailPanels::mobileCards(product, _units.decimalsOf(product.currency)));
        return;
    }
    _bars->show(product);
    clearScroll(_panelScroll, ProductDetailPanels::infoPanel(product, _units.decimalsOf(product.currency)));
    // Only the content inside the tab is exchanged. The QTabWidget stays, and with it the chosen
    // tab.
    clearScroll(
        _additionalScroll, ProductDetailPanels::additionalInfo(product, _container, [this](const QString& accountId) {
            startDetached(_router.push(QStringLiteral("/accounts/") + accountId), QStringLiteral("Opening a page"));
        }));
}

// Nothing is reloaded here on return: a successful save in ProductFormScreen invalidates this
// product's provider, and the listener from the constructor receives the new row.
void ProductDetailScreen::_edit()
{
    startDetached(_router.push(QStringLiteral("/products/") + _productId + QStringLiteral("/edit")),
                  QStringLiteral("Opening a page"));
}

QCoro::Task<> ProductDetailScreen::_toggleActive()
{
    QPointer<ProductDetailScreen> self(this);
    ProviderContainer& container = _container;
    // A copy in the coroutine frame, so the id stays valid for the write even if the page is
    // destroyed meanwhile.
    const QString id = _productId;
    QString failure;
    try {
        co_await ProductWrites::toggleActive(container, id);
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Error switching product"), error);
    }
    // The page may have closed during the write, in which case a failure has been reported but no
    // message is shown. Success shows no message either.
    if (self && !failure.isEmpty())
        SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + failure, Tone::Danger);
}

QCoro::Task<> ProductDetailScreen::_confirmDelete()
{
    // The question names the product, so there is nothing to ask before one is loaded or after a
    // failed read.
    if (!_product)
        co_return;
    QPointer<ProductDetailScreen> self(this);
    const ConfirmOptions options
        = deletionQuestion(QStringLiteral("deleteProduct"), tr("حذف المنتج؟"), ProductDetail::displayName(*_product));
    QWidget* parent = this;
    const bool confirmed = co_await ConfirmDialog::ask(parent, options);
    // The page can disappear while the dialog is open. Members are read only after this test, and
    // nothing is deleted without a confirmed answer.
    if (!confirmed || !self)
        co_return;
    ProviderContainer& container = _container;
    const QString id = _productId;
    QString failure;
    try {
        co_await ProductWrites::deleteProduct(container, id);
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Error deleting product"), error);
    }
    // The delete was a second wait, so the pointer is tested again.
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + failure, Tone::Danger);
        co_return;
    }
    // Reached only when the delete went through; after a failure the page stays open with its
    // message.
    _router.pop();
}

} // namespace ledrovo
