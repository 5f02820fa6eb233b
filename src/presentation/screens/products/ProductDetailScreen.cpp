#include "presentation/screens/products/ProductDetailScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AppBar.h"
#include "kit/ConfirmDialog.h"
#include "kit/DesktopStatusBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/ResponsiveContext.h"
#include "kit/TintedBox.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/products/ProductDetailPanels.h"
#include "providers/BookChanges.h"
#include "providers/DataProviders.h"
#include "providers/products/ProductDetail.h"
#include "providers/products/ProductForm.h"
#include "providers/products/ProductProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

namespace
{

constexpr int infoPanelWidth = 400;

void clearScroll(QScrollArea* scroll, QWidget* content)
{
    if (QWidget* old = scroll->takeWidget())
        old->deleteLater();
    scroll->setWidget(content);
}

} // namespace

using namespace ProductDetailPanels;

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

    // Narrow windows: edit and a menu of toggle and delete in the title bar.
    auto* editButton = new QToolButton;
    editButton->setObjectName(QStringLiteral("productEditButton"));
    editButton->setIcon(Icons::icon(IconName::Edit));
    editButton->setToolTip(tr("تعديل"));
    connect(editButton, &QToolButton::clicked, this, [this] { _edit(); });
    _page->addAction(editButton);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("productActionsMenu"));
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

    // Wide windows: toolbar, panel beside the tabs, status bar.
    _kindIconLabel = new QLabel;
    _titleLabel = new QLabel;
    _titleLabel->setObjectName(QStringLiteral("productTitleLabel"));
    QFont titleFont = _titleLabel->font();
    titleFont.setWeight(QFont::DemiBold);
    _titleLabel->setFont(titleFont);
    _codeLabel = badge(QString());
    _codeLabel->setObjectName(QStringLiteral("productCodeBadge"));
    _codeLabel->setProperty("monospace", true);
    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins({});
    centreRow->addWidget(_kindIconLabel);
    centreRow->addWidget(_titleLabel);
    centreRow->addWidget(_codeLabel);
    centreRow->addStretch();
    auto* deleteButton = new ToolbarButton(IconName::Delete, tr("حذف"), [this] {
        startDetached(_confirmDelete(), QStringLiteral("ProductDetailScreen::_confirmDelete"));
    });
    deleteButton->setObjectName(QStringLiteral("deleteToolButton"));
    auto* editToolButton = new ToolbarButton(
        IconName::Edit, tr("تعديل"), [this] { _edit(); }, QStringLiteral("Ctrl+E"));
    editToolButton->setObjectName(QStringLiteral("editToolButton"));
    _toggleToolButton = new ToolbarButton(IconName::Close, tr("تعطيل"), [this] {
        startDetached(_toggleActive(), QStringLiteral("ProductDetailScreen::_toggleActive"));
    });
    _toggleToolButton->setObjectName(QStringLiteral("toggleToolButton"));
    _toggleToolButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* toolbar = new DesktopToolbar({new ToolbarButton(IconName::ArrowBack, tr("رجوع"), [this] { _router.pop(); }),
                                        new ToolbarSeparator,
                                        editToolButton,
                                        deleteButton},
                                       centre,
                                       {_toggleToolButton});
    toolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    _panelScroll = scrollingPage(new QWidget);
    _panelScroll->setFixedWidth(infoPanelWidth);
    _additionalScroll = scrollingPage(new QWidget);
    auto* movements = column({iconLabel(IconName::Refresh, 64, AppTheme::current().onSurfaceVariant),
                              dimmed(text(tr("سجل الحركات قريباً"))),
                              styled(text(tr("سيتم عرض حركات البيع والشراء والتعديلات")), TextStyle::BodySmall)});
    for (QLabel* label : movements->findChildren<QLabel*>())
        label->setAlignment(Qt::AlignCenter);
    qobject_cast<QVBoxLayout*>(movements->layout())->insertStretch(0);
    _tabs = new QTabWidget;
    _tabs->setObjectName(QStringLiteral("productTabWidget"));
    _tabs->addTab(_additionalScroll, tr("معلومات إضافية"));
    _tabs->addTab(movements, tr("الحركات"));

    _statusIconLabel = new QLabel;
    _statusLabel = new QLabel;
    _statusLabel->setObjectName(QStringLiteral("productStatusLabel"));
    _updatedLabel = new QLabel;
    _updatedLabel->setObjectName(QStringLiteral("productUpdatedLabel"));
    auto* statusBar = new DesktopStatusBar({_statusIconLabel, _statusLabel}, {_updatedLabel});

    _desktopBody = new QWidget;
    auto* desktopColumn = new QVBoxLayout(_desktopBody);
    desktopColumn->setContentsMargins({});
    desktopColumn->setSpacing(0);
    desktopColumn->addWidget(toolbar);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(_panelScroll);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::VLine);
    rule->setProperty("divider", true);
    row->addWidget(rule);
    row->addWidget(_tabs, 1);
    desktopColumn->addLayout(row, 1);
    desktopColumn->addWidget(statusBar);
    _mobileScroll = scrollingPage(new QWidget);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins({});
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(_desktopBody);
    bodyColumn->addWidget(_mobileScroll);
    _page->setBody(body);
    _page->showLoading();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(_page);

    container.listen(
        productProvider(_productId), this, [this](const auto& product) { _showProduct(product); }, true);
    // A sale, a purchase or a stock count elsewhere moves the figures shown here.
    onBookChanged(
        container, this, BookChanges::figureTables(), [this] { _container.refresh(productProvider(_productId)); });
}

void ProductDetailScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ResponsiveContext::of(this).useDesktopLayout() != _isDesktop && _product)
        _applyLayout();
}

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
        _product.reset();
        _page->setAppBarVisible(true);
        _page->appBar()->setTitle(tr("خطأ"));
        _page->showError(tr("خطأ: ") + ErrorMessages::forUser(product.error()));
        return;
    }
    _product = product.value();
    if (!_product) {
        _page->setAppBarVisible(true);
        _page->appBar()->setTitle(tr("المنتج غير موجود"));
        _page->showError(tr("المنتج أو الخدمة غير موجودة"));
        return;
    }
    _page->showContent();
    _applyLayout();
}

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
        clearScroll(_mobileScroll, ProductDetailPanels::mobileCards(product));
        return;
    }
    _kindIconLabel->setPixmap(Icons::icon(kindIcon(product), IconStyle::Outlined, kindColour(product)).pixmap(24, 24));
    _titleLabel->setText(ProductDetail::displayName(product));
    _codeLabel->setText(product.code.value_or(QString()));
    _codeLabel->setVisible(product.code.has_value());
    _toggleToolButton->setText(product.isActive ? tr("تعطيل") : tr("تفعيل"));
    _toggleToolButton->setToolTip(_toggleToolButton->text());
    _toggleToolButton->setIcon(Icons::icon(product.isActive ? IconName::Close : IconName::Check));
    const ThemeData& theme = AppTheme::current();
    _statusIconLabel->setPixmap(Icons::icon(product.isActive ? IconName::Check : IconName::Close,
                                            IconStyle::Outlined,
                                            product.isActive ? theme.success.foreground : theme.onSurfaceVariant)
                                    .pixmap(16, 16));
    _statusLabel->setText(product.isActive ? tr("نشط") : tr("غير نشط"));
    Tones::apply(_statusLabel, product.isActive ? Tone::Success : Tone::Normal);
    // Isolated, the date and the time keep their left-to-right order inside the Arabic line.
    _updatedLabel->setText(tr("آخر تحديث: ") + QChar(0x2066) + ProductDetail::dateTimeText(product.updatedAt)
                           + QChar(0x2069));
    clearScroll(_panelScroll, ProductDetailPanels::infoPanel(product));
    clearScroll(_additionalScroll, _additionalInfo(product));
}

QWidget* ProductDetailScreen::_additionalInfo(const Product& product)
{
    QList<QWidget*> parts;
    if (product.description && !product.description->isEmpty()) {
        parts.append(heading(tr("الوصف")));
        parts.append(card({column({text(*product.description, QStringLiteral("descriptionLabel"))}, 0, false)}));
    }
    parts.append(heading(tr("الحسابات المرتبطة")));
    QList<QWidget*> links {
        _accountLink(QStringLiteral("revenueAccount"), tr("حساب الإيرادات"), product.revenueAccountId),
        divider(),
        _accountLink(QStringLiteral("expenseAccount"), tr("حساب المصروفات"), product.expenseAccountId)};
    if (isGoods(product)) {
        links.append(divider());
        links.append(_accountLink(QStringLiteral("inventoryAccount"), tr("حساب المخزون"), product.inventoryAccountId));
    }
    parts.append(card({column(links, 0, false)}));
    parts.append(heading(tr("معلومات النظام")));
    parts.append(card({column({infoRow(QStringLiteral("createdAt"),
                                       IconName::Calendar,
                                       tr("تاريخ الإنشاء"),
                                       text(ProductDetail::dateText(product.createdAt)),
                                       false),
                               infoRow(QStringLiteral("updatedAt"),
                                       IconName::Refresh,
                                       tr("آخر تحديث"),
                                       text(ProductDetail::dateText(product.updatedAt)),
                                       false),
                               infoRow(QStringLiteral("syncState"),
                                       IconName::Sync,
                                       tr("حالة المزامنة"),
                                       text(product.isSynced ? tr("متزامن") : tr("في انتظار المزامنة")),
                                       false)},
                              0,
                              false)}));
    return column(parts);
}

QWidget*
ProductDetailScreen::_accountLink(const QString& name, const QString& label, const std::optional<QString>& accountId)
{
    auto* row = new QWidget;
    row->setObjectName(name + QStringLiteral("LinkRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, ThemeData::Spacing::small, 0, ThemeData::Spacing::small);
    line->addWidget(text(label), 1);
    if (!accountId) {
        line->addWidget(dimmed(text(tr("غير محدد"), name + QStringLiteral("NoneLabel"))));
        return row;
    }
    auto* spinner = new CircularProgressIndicator;
    spinner->setFixedSize(16, 16);
    line->addWidget(spinner);
    // Each link reads its own account; an account of another tenant is a failure and shows the bare id.
    const QString id = *accountId;
    QPointer<QWidget> guard(row);
    _container.listen(
        accountProvider(id),
        row,
        [this, guard, line, spinner, id, name](const AsyncValue<std::optional<Account>>& account) {
            if (!guard || account.isLoading())
                return;
            spinner->hide();
            if (account.hasError()) {
                line->addWidget(text(id, name + QStringLiteral("IdLabel")));
                return;
            }
            const std::optional<Account>& found = account.value();
            const QString shown = !found                     ? id
                : found->nameAr && !found->nameAr->isEmpty() ? *found->nameAr
                                                             : found->nameEn;
            auto* button = new QPushButton(shown);
            button->setObjectName(name + QStringLiteral("LinkButton"));
            button->setProperty("variant", QStringLiteral("text"));
            connect(button, &QPushButton::clicked, this, [this, id] {
                startDetached(_router.push(QStringLiteral("/accounts/") + id), QStringLiteral("Opening a page"));
            });
            line->addWidget(button);
        },
        true);
    return row;
}

void ProductDetailScreen::_edit()
{
    startDetached(_router.push(QStringLiteral("/products/") + _productId + QStringLiteral("/edit")),
                  QStringLiteral("Opening a page"));
}

QCoro::Task<> ProductDetailScreen::_toggleActive()
{
    QPointer<ProductDetailScreen> self(this);
    std::shared_ptr<ProductRepository> products = _container.read(productRepositoryProvider);
    const QString id = _productId;
    QString failure;
    try {
        co_await products->toggleActive(id);
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Error switching product"), error);
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + failure, Tone::Danger);
        co_return;
    }
    _container.invalidate(productProvider(_productId));
    // The list's counts tell active products apart.
    _container.invalidate(productStatsProvider);
}

QCoro::Task<> ProductDetailScreen::_confirmDelete()
{
    if (!_product)
        co_return;
    QPointer<ProductDetailScreen> self(this);
    ConfirmOptions options {QStringLiteral("deleteProduct"), tr("حذف المنتج؟")};
    options.lines = {tr("هل أنت متأكد من حذف ") + QLatin1Char('"') + ProductDetail::displayName(*_product)
                     + QLatin1Char('"') + tr("؟")};
    options.confirmLabel = tr("حذف");
    options.tone = Tone::Danger;
    QWidget* parent = this;
    const bool confirmed = co_await ConfirmDialog::ask(parent, options);
    if (!confirmed || !self)
        co_return;
    std::shared_ptr<ProductRepository> products = _container.read(productRepositoryProvider);
    const QString id = _productId;
    QString failure;
    try {
        co_await products->deleteProduct(id);
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Error deleting product"), error);
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + failure, Tone::Danger);
        co_return;
    }
    _container.invalidate(allProductsProvider);
    _container.invalidate(productStatsProvider);
    _router.pop();
}

} // namespace ledrovo
