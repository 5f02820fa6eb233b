#include "presentation/screens/products/ProductDetailScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/utils/ResponsiveContext.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/ConfirmDialog.h"
#include "core/widgets/DesktopStatusBar.h"
#include "core/widgets/DesktopToolbar.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/PageScaffold.h"
#include "core/widgets/TintedBox.h"
#include "core/widgets/ToolbarButton.h"
#include "core/widgets/ToolbarSeparator.h"
#include "platform/router/Router.h"
#include "platform/state/ProviderContainer.h"
#include "platform/ui/CircularProgressIndicator.h"
#include "platform/ui/SnackBarMessenger.h"
#include "providers/DataProviders.h"
#include "providers/ProductProviders.h"
#include "providers/products/ProductDetail.h"
#include "providers/products/ProductForm.h"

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

QLabel* text(const QString& shown, const QString& name = {})
{
    auto* label = new QLabel(shown);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QLabel* styled(QLabel* label, TextStyle style, std::optional<Tone> tone = std::nullopt)
{
    setTextStyle(label, style);
    if (tone)
        Tones::apply(label, *tone);
    return label;
}

QLabel* dimmed(QLabel* label)
{
    label->setProperty("textColor", QStringLiteral("dimmed"));
    return label;
}

QLabel* bold(QLabel* label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setProperty("emphasis", QStringLiteral("bold"));
    return label;
}

bool isGoods(const Product& product)
{
    return product.productType == producttype::goods;
}

QColor kindColour(const Product& product)
{
    return isGoods(product) ? AppTheme::current().primary : AppTheme::current().tertiary;
}

IconName kindIcon(const Product& product)
{
    return isGoods(product) ? IconName::Inventory : IconName::Build;
}

// The label coloured like the product's kind: blue for goods, purple for services.
QLabel* inKindColour(QLabel* label, const Product& product)
{
    label->setProperty("textColor", isGoods(product) ? QStringLiteral("primary") : QStringLiteral("tertiary"));
    return label;
}

QString money(double amount, const QString& currency)
{
    return Formatters::fixed(amount, 2) + QLatin1Char(' ') + currency;
}

QString whole(double quantity)
{
    return QString::number(std::llround(quantity));
}

// One line: a grey icon, the label, free space, the value at the end. The panel's tiles dim their label too.
QWidget* infoRow(const QString& name, IconName icon, const QString& label, QLabel* value, bool isLabelDimmed)
{
    auto* row = new QWidget;
    row->setObjectName(name + QStringLiteral("Row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, ThemeData::Spacing::extraSmall, 0, ThemeData::Spacing::extraSmall);
    line->addWidget(iconLabel(icon, 20, AppTheme::current().onSurfaceVariant));
    QLabel* caption = text(label);
    if (isLabelDimmed)
        dimmed(caption);
    line->addWidget(caption);
    line->addStretch();
    value->setObjectName(name + QStringLiteral("ValueLabel"));
    value->setWordWrap(false);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (value->property("emphasis").isNull()) {
        QFont font = value->font();
        font.setWeight(QFont::Medium);
        value->setFont(font);
    }
    line->addWidget(value);
    return row;
}

QWidget* heading(const QString& title)
{
    return styled(text(title), TextStyle::SectionHeader);
}

// The page's parts one under the other; a page column ends in free space, a card's does not.
QWidget* column(const QList<QWidget*>& parts, int spacing = ThemeData::Spacing::medium, bool isPage = true)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    layout->setSpacing(spacing);
    for (QWidget* part : parts)
        layout->addWidget(part);
    if (isPage)
        layout->addStretch();
    return holder;
}

// A titled card: the bold title, a divider, the rows.
QFrame* titledCard(const QString& name, const QString& title, const QList<QWidget*>& rows)
{
    QList<QWidget*> content {styled(text(title), TextStyle::TitleMedium), divider()};
    content.append(rows);
    QFrame* frame = card({column(content, ThemeData::Spacing::small, false)});
    frame->setObjectName(name + QStringLiteral("Card"));
    return frame;
}

QWidget* lowStockNotice(const QString& wording, double opacity)
{
    auto* box = new TintedBox(AppTheme::current().warning.foreground, opacity);
    box->setObjectName(QStringLiteral("lowStockBox"));
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins({});
    row->addWidget(iconLabel(IconName::Warning, 18, AppTheme::current().warning.foreground));
    row->addWidget(styled(text(wording, QStringLiteral("lowStockLabel")), TextStyle::BodySmall, Tone::Warning), 1);
    box->addWidget(line);
    return box;
}

void clearScroll(QScrollArea* scroll, QWidget* content)
{
    if (QWidget* old = scroll->takeWidget())
        old->deleteLater();
    scroll->setWidget(content);
}

} // namespace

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
    _toggleAction = menu->addAction(tr("تعطيل"), this, [this] { _toggleActive(); });
    _toggleAction->setObjectName(QStringLiteral("toggleAction"));
    QAction* deleteAction
        = menu->addAction(Icons::icon(IconName::Delete, IconStyle::Outlined, AppTheme::current().danger.foreground),
                          tr("حذف"),
                          this,
                          [this] { _confirmDelete(); });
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
    auto* deleteButton = new ToolbarButton(IconName::Delete, tr("حذف"), [this] { _confirmDelete(); });
    deleteButton->setObjectName(QStringLiteral("deleteToolButton"));
    auto* editToolButton = new ToolbarButton(
        IconName::Edit, tr("تعديل"), [this] { _edit(); }, QStringLiteral("Ctrl+E"));
    editToolButton->setObjectName(QStringLiteral("editToolButton"));
    _toggleToolButton = new ToolbarButton(IconName::Close, tr("تعطيل"), [this] { _toggleActive(); });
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
        _page->showError(QStringLiteral("Error: ") + product.errorText());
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
        clearScroll(_mobileScroll, _mobileCards(product));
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
    clearScroll(_panelScroll, _infoPanel(product));
    clearScroll(_additionalScroll, _additionalInfo(product));
}

QWidget* ProductDetailScreen::_infoPanel(const Product& product)
{
    const ThemeData& theme = AppTheme::current();
    QList<QWidget*> parts;
    auto* avatar = new TintedBox(kindColour(product), 0.2);
    avatar->setFixedSize(80, 80);
    avatar->addWidget(iconLabel(kindIcon(product), 40, kindColour(product)));
    auto* avatarRow = new QHBoxLayout;
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins({});
    avatarRow->addStretch();
    avatarRow->addWidget(avatar);
    avatarRow->addStretch();
    headerColumn->addLayout(avatarRow);
    QLabel* name
        = styled(text(ProductDetail::displayName(product), QStringLiteral("panelNameLabel")), TextStyle::TitleLarge);
    name->setAlignment(Qt::AlignCenter);
    headerColumn->addWidget(name);
    if (product.nameAr) {
        QLabel* english = styled(text(product.name, QStringLiteral("panelEnglishNameLabel")), TextStyle::BodySmall);
        english->setAlignment(Qt::AlignCenter);
        headerColumn->addWidget(english);
    }
    parts.append(header);

    auto* price = new TintedBox(theme.success.foreground);
    price->setObjectName(QStringLiteral("priceBox"));
    price->addWidget(styled(text(tr("سعر البيع")), TextStyle::BodySmall, Tone::Success));
    price->addWidget(bold(styled(text(money(product.unitPrice, product.currency), QStringLiteral("panelPriceLabel")),
                                 TextStyle::TitleLarge,
                                 Tone::Success)));
    parts.append(price);
    if (const std::optional<double> margin = ProductDetail::marginPercent(product)) {
        auto* figures = new QWidget;
        auto* figureRow = new QHBoxLayout(figures);
        figureRow->setContentsMargins({});
        auto* cost = new TintedBox(theme.onSurfaceVariant);
        cost->setObjectName(QStringLiteral("costBox"));
        cost->addWidget(styled(text(tr("التكلفة")), TextStyle::BodySmall));
        cost->addWidget(bold(text(Formatters::fixed(product.costPrice, 2), QStringLiteral("panelCostLabel"))));
        const Tone tone = ProductDetail::panelMarginTone(*margin);
        auto* marginBox = new TintedBox(theme.tone(tone).foreground);
        marginBox->setObjectName(QStringLiteral("marginBox"));
        marginBox->addWidget(styled(text(tr("الهامش")), TextStyle::BodySmall, tone));
        marginBox->addWidget(bold(styled(text(ProductDetail::marginText(*margin), QStringLiteral("panelMarginLabel")),
                                         TextStyle::TitleMedium,
                                         tone)));
        figureRow->addWidget(cost, 1);
        figureRow->addWidget(marginBox, 1);
        parts.append(figures);
    }
    parts.append(divider());
    parts.append(infoRow(QStringLiteral("panelUnit"), IconName::Storage, tr("الوحدة"), text(product.unit), true));
    if (product.category)
        parts.append(
            infoRow(QStringLiteral("panelCategory"), IconName::Filter, tr("الفئة"), text(*product.category), true));
    if (product.taxRate > 0)
        parts.append(infoRow(QStringLiteral("panelTax"),
                             IconName::ReceiptLong,
                             tr("الضريبة"),
                             text(Formatters::shortest(product.taxRate) + QLatin1Char('%')),
                             true));
    if (product.barcode)
        parts.append(
            infoRow(QStringLiteral("panelBarcode"), IconName::Search, tr("الباركود"), text(*product.barcode), true));
    if (ProductDetail::showsStock(product)) {
        const bool isLow = ProductDetail::isBelowReorderLevel(product);
        parts.append(divider());
        parts.append(heading(tr("المخزون")));
        auto* stock = new TintedBox(isLow ? theme.warning.foreground : theme.primary);
        stock->setObjectName(QStringLiteral("stockBox"));
        auto* stockLine = new QWidget;
        auto* stockRow = new QHBoxLayout(stockLine);
        stockRow->setContentsMargins({});
        stockRow->addWidget(text(tr("الكمية المتاحة")));
        stockRow->addStretch();
        QLabel* quantity = bold(styled(text(whole(product.stockQuantity), QStringLiteral("panelStockLabel")),
                                       TextStyle::TitleLarge,
                                       isLow ? std::optional<Tone>(Tone::Warning) : std::nullopt));
        if (!isLow)
            quantity->setProperty("textColor", QStringLiteral("primary"));
        stockRow->addWidget(quantity);
        stock->addWidget(stockLine);
        if (isLow)
            stock->addWidget(lowStockNotice(tr("المخزون منخفض!"), 0.2));
        parts.append(stock);
    }
    if (product.notes && !product.notes->isEmpty()) {
        parts.append(divider());
        parts.append(heading(tr("ملاحظات")));
        parts.append(text(*product.notes, QStringLiteral("panelNotesLabel")));
    }
    return column(parts);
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
            connect(
                button, &QPushButton::clicked, this, [this, id] { _router.push(QStringLiteral("/accounts/") + id); });
            line->addWidget(button);
        },
        true);
    return row;
}

QWidget* ProductDetailScreen::_mobileCards(const Product& product)
{
    QList<QWidget*> cards;

    // Header: the kind badge, the kind and code, the state.
    auto* headerLine = new QWidget;
    auto* headerRow = new QHBoxLayout(headerLine);
    headerRow->setContentsMargins({});
    auto* avatar = new TintedBox(kindColour(product), 0.2);
    avatar->setFixedSize(60, 60);
    avatar->addWidget(iconLabel(kindIcon(product), 30, kindColour(product)));
    headerRow->addWidget(avatar);
    auto* kindColumn = new QVBoxLayout;
    kindColumn->addWidget(
        bold(inKindColour(text(isGoods(product) ? tr("منتج") : tr("خدمة"), QStringLiteral("kindLabel")), product)));
    if (product.code) {
        QLabel* code = dimmed(text(*product.code, QStringLiteral("codeLabel")));
        code->setProperty("monospace", true);
        code->setWordWrap(false);
        kindColumn->addWidget(code, 0, Qt::AlignLeading);
    }
    headerRow->addLayout(kindColumn, 1);
    QLabel* state
        = badge(product.isActive ? tr("نشط") : tr("غير نشط"), product.isActive ? Tone::Success : Tone::Normal);
    state->setObjectName(QStringLiteral("activeBadge"));
    headerRow->addWidget(state);
    QFrame* headerCard = card({column({headerLine}, 0, false)});
    headerCard->setObjectName(QStringLiteral("headerCard"));
    cards.append(headerCard);

    // Prices.
    QList<QWidget*> prices {
        infoRow(QStringLiteral("unitPrice"),
                IconName::Wallet,
                tr("سعر البيع"),
                bold(styled(text(money(product.unitPrice, product.currency)), TextStyle::TitleMedium, Tone::Success)),
                false)};
    if (const std::optional<double> margin = ProductDetail::marginPercent(product)) {
        prices.append(infoRow(QStringLiteral("costPrice"),
                              IconName::Wallet,
                              tr("سعر التكلفة"),
                              text(money(product.costPrice, product.currency)),
                              false));
        prices.append(infoRow(QStringLiteral("margin"),
                              IconName::TrendingUp,
                              tr("هامش الربح"),
                              bold(styled(text(ProductDetail::marginText(*margin)),
                                          TextStyle::TitleMedium,
                                          ProductDetail::cardMarginTone(product))),
                              false));
    }
    if (product.taxRate > 0)
        prices.append(infoRow(QStringLiteral("taxRate"),
                              IconName::ReceiptLong,
                              tr("نسبة الضريبة"),
                              text(Formatters::fixed(product.taxRate, 1) + QLatin1Char('%')),
                              false));
    cards.append(titledCard(QStringLiteral("prices"), tr("الأسعار"), prices));

    // Stock, for goods that track it: the quantity turns orange at or below the reorder level.
    if (ProductDetail::showsStock(product)) {
        const bool isLow = ProductDetail::isBelowReorderLevel(product);
        QLabel* quantity = bold(styled(text(whole(product.stockQuantity) + QLatin1Char(' ') + product.unit),
                                       TextStyle::TitleMedium,
                                       isLow ? std::optional<Tone>(Tone::Warning) : std::nullopt));
        if (!isLow)
            quantity->setProperty("textColor", QStringLiteral("primary"));
        QList<QWidget*> stock {
            infoRow(QStringLiteral("stockQuantity"), IconName::Inventory, tr("الكمية المتاحة"), quantity, false)};
        if (product.reorderLevel)
            stock.append(infoRow(QStringLiteral("reorderLevel"),
                                 IconName::Warning,
                                 tr("حد إعادة الطلب"),
                                 text(whole(*product.reorderLevel) + QLatin1Char(' ') + product.unit),
                                 false));
        if (isLow)
            stock.append(lowStockNotice(tr("المخزون منخفض - يجب إعادة الطلب"), 0.1));
        cards.append(titledCard(QStringLiteral("stock"), tr("المخزون"), stock));
    }

    // Details.
    QList<QWidget*> details;
    if (product.nameAr)
        details.append(
            infoRow(QStringLiteral("nameAr"), IconName::Language, tr("الاسم بالعربية"), text(*product.nameAr), false));
    details.append(
        infoRow(QStringLiteral("name"), IconName::Language, tr("الاسم بالإنجليزية"), text(product.name), false));
    details.append(infoRow(
        QStringLiteral("unit"), IconName::Storage, tr("الوحدة"), text(ProductForm::unitLabel(product.unit)), false));
    if (product.category && !product.category->isEmpty())
        details.append(
            infoRow(QStringLiteral("category"), IconName::Filter, tr("الفئة"), text(*product.category), false));
    if (product.barcode)
        details.append(
            infoRow(QStringLiteral("barcode"), IconName::Search, tr("الباركود"), text(*product.barcode), false));
    if (product.description && !product.description->isEmpty())
        details.append(
            infoRow(QStringLiteral("description"), IconName::Info, tr("الوصف"), text(*product.description), false));
    if (product.notes && !product.notes->isEmpty())
        details.append(infoRow(QStringLiteral("notes"), IconName::Edit, tr("ملاحظات"), text(*product.notes), false));
    cards.append(titledCard(QStringLiteral("details"), tr("تفاصيل"), details));
    return column(cards);
}

void ProductDetailScreen::_edit()
{
    _router.push(QStringLiteral("/products/") + _productId + QStringLiteral("/edit"));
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
