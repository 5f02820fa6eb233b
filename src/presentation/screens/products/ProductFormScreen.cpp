/*
 * Connects the product form's widgets to ProductFormNotifier, which holds the draft, the errors
 * and the loading and saving flags. Choices go to the notifier, its stateChanged signal runs
 * _render, and _render writes the state back to the widgets. Text inputs are filled separately,
 * once at construction and once after an existing product is loaded. The sections are created
 * once, and _applyLayout only places the same widgets in two columns or one, so a resize loses no
 * input. _save hands the work to the notifier and, on success, invalidates the affected providers
 * and leaves the page.
 */
#include "presentation/screens/products/ProductFormScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "gui/ui/Switch.h"
#include "kit/AppBar.h"
#include "kit/BusyButton.h"
#include "kit/DesktopToolbar.h"
#include "kit/FormColumns.h"
#include "kit/FormField.h"
#include "kit/FormGuard.h"
#include "kit/FormSection.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/ResponsiveContext.h"
#include "kit/ToolbarButton.h"
#include "kit/TypeCard.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/products/ProductAccountFields.h"
#include "presentation/screens/products/ProductPriceSection.h"
#include "presentation/screens/products/ProductTextFields.h"
#include "providers/DatabaseProviders.h"
#include "providers/products/ProductFormNotifier.h"
#include "providers/products/ProductProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

// The build steps depend on each other: the text fields come before the sections that contain
// them, the bars before _buildSaveButtons, which collects their buttons, and all sections before
// _buildPage and _applyLayout, which place them.
ProductFormScreen::ProductFormScreen(ProviderContainer& container,
                                     Router& router,
                                     std::optional<QString> productId,
                                     QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _productId(std::move(productId))
    , _notifier(new ProductFormNotifier(container, _productId, this))
{
    setObjectName(QStringLiteral("productFormScreen"));
    _page = new PageScaffold(QString(), this);
    _fields = new ProductTextFields(_notifier, this);
    _buildBars();
    _buildTypeSection();
    _buildBasicsSection();
    _buildStockSection();
    _prices = new ProductPriceSection(container, _notifier, *_fields, this);
    _pricesSection = _prices->section();
    _accountFields = new ProductAccountFields(container, _notifier, this);
    _accountsSection = sectionCard(
        QStringLiteral("accounts"),
        tr("الحسابات المرتبطة"),
        IconName::AccountTree,
        {_accountFields->revenue().field, _accountFields->expense().field, _accountFields->inventory().field});
    _notesSection = sectionCard(QStringLiteral("notes"), tr("ملاحظات"), IconName::Edit, {_fields->notes});
    _buildSaveButtons();
    _buildPage();
    // Done after _buildPage has given the section a parent, as a parentless widget made visible
    // would open as its own window. The kind of an existing product cannot be changed here.
    _typeSection->setVisible(!_productId);

    connect(_notifier, &StateNotifierBase::stateChanged, this, &ProductFormScreen::_render);
    // Shows the notifier's initial draft. For an edit, _load fills the fields a second time with
    // the stored values.
    _fields->fill(_notifier->state().draft);
    _applyLayout();
    if (_productId)
        startDetached(_load(), QStringLiteral("ProductFormScreen::_load"));
}

void ProductFormScreen::_buildBars()
{
    // Narrow windows: the title bar's save.
    _barSaveButton = new BusyButton(QString(), IconName::Save);
    _barSaveButton->setObjectName(QStringLiteral("appBarSaveButton"));
    _barSaveButton->setToolTip(tr("حفظ"));
    _barSaveButton->setProperty("variant", QStringLiteral("text"));
    _page->addAction(_barSaveButton);

    // Wide windows: the toolbar with cancel, the title and save.
    _titleLabel = new QLabel;
    _titleLabel->setObjectName(QStringLiteral("productFormTitleLabel"));
    setTextStyle(_titleLabel, TextStyle::TitleMedium);
    auto* cancel = new ToolbarButton(IconName::Close, tr("إلغاء"), [this] { _router.pop(); });
    cancel->setObjectName(QStringLiteral("cancelToolButton"));
    _toolbarSaveButton = new BusyButton(tr("حفظ"), IconName::Save);
    _toolbarSaveButton->setObjectName(QStringLiteral("saveButton"));
    _desktopBar = new DesktopToolbar({cancel}, _titleLabel, {_toolbarSaveButton});
    // With Ignored the toolbar takes the width it is given, and its own width hint does not force
    // the page to be wider than the window.
    _desktopBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ProductFormScreen::_buildTypeSection()
{
    // The kind, offered only while creating.
    const ThemeData& theme = AppTheme::current();
    _goodsCard = new TypeCard(IconName::Inventory, tr("منتج"), tr("سلعة ملموسة قابلة للبيع"), theme.primary);
    _goodsCard->setObjectName(QStringLiteral("goodsTypeCard"));
    _serviceCard = new TypeCard(IconName::Build, tr("خدمة"), tr("خدمة أو عمل مقدم"), theme.tertiary);
    _serviceCard->setObjectName(QStringLiteral("serviceTypeCard"));
    // A click only reports the choice. The card looks selected once the changed state comes back
    // through _render.
    connect(_goodsCard, &TypeCard::clicked, this, [this] { _notifier->chooseType(producttype::goods); });
    connect(_serviceCard, &TypeCard::clicked, this, [this] { _notifier->chooseType(producttype::service); });
    auto* cards = new QWidget;
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins({});
    cardRow->setSpacing(ThemeData::Spacing::medium);
    cardRow->addWidget(_goodsCard);
    cardRow->addWidget(_serviceCard);
    _typeSection = sectionCard(QStringLiteral("productType"), tr("نوع العنصر"), IconName::Inventory, {cards});
}

void ProductFormScreen::_buildBasicsSection()
{
    _basicsSection
        = sectionCard(QStringLiteral("basic"),
                      tr("المعلومات الأساسية"),
                      IconName::Info,
                      {_fields->name, _fields->nameAr, _fields->code, _fields->category, _fields->description});
}

void ProductFormScreen::_buildStockSection()
{
    // Stock, for goods.
    _trackSwitch = new Switch;
    _trackSwitch->setObjectName(QStringLiteral("trackInventorySwitch"));
    _trackSwitch->setCheckable(true);
    connect(_trackSwitch, &Switch::toggled, this, [this](bool isOn) {
        // setChecked() in _render also emits toggled. Without this test, drawing a loaded product
        // with tracking on would write the value straight back into the notifier as if the user
        // had switched it.
        if (!_isRendering)
            _notifier->setTrackInventory(isOn);
    });
    auto* trackRow = new QWidget;
    auto* trackLayout = new QHBoxLayout(trackRow);
    trackLayout->setContentsMargins({});
    auto* trackTexts = new QVBoxLayout;
    trackTexts->addWidget(new QLabel(tr("تتبع المخزون")));
    _trackSubtitleLabel = new QLabel(tr("تفعيل إدارة الكميات"));
    setTextStyle(_trackSubtitleLabel, TextStyle::BodySmall);
    trackTexts->addWidget(_trackSubtitleLabel);
    trackLayout->addLayout(trackTexts, 1);
    trackLayout->addWidget(_trackSwitch);
    // The quantity, reorder level and barcode share one host so that _render can hide them
    // together while the switch above stays reachable.
    _stockFields = new QWidget;
    auto* stockColumn = new QVBoxLayout(_stockFields);
    stockColumn->setContentsMargins({});
    for (FormField* field : {_fields->stockQuantity, _fields->reorderLevel, _fields->barcode})
        stockColumn->addWidget(field);
    _stockSection = sectionCard(QStringLiteral("stock"), tr("المخزون"), IconName::Inventory, {trackRow, _stockFields});
}

void ProductFormScreen::_buildSaveButtons()
{
    _bottomSaveButton = new BusyButton(tr("حفظ"), IconName::Save);
    _bottomSaveButton->setObjectName(QStringLiteral("bottomSaveButton"));
    _bottomSaveButton->setProperty("variant", QStringLiteral("filled"));
    // All three buttons start the same _save. The list lets _render make them busy together, so a
    // save begun from one shows on the others too.
    _saveButtons = {_toolbarSaveButton, _barSaveButton, _bottomSaveButton};
    _formGuard = new FormGuard(this, {_toolbarSaveButton, _barSaveButton, _bottomSaveButton});
    for (BusyButton* button : _saveButtons)
        connect(button, &QPushButton::clicked, this, [this] {
            startDetached(_save(), QStringLiteral("ProductFormScreen::_save"));
        });
}

void ProductFormScreen::_buildPage()
{
    // The page: the type choice over two equal columns, centred and at most 1000 pixels wide.
    _columns = new FormColumns;
    auto* content = new QWidget;
    content->setMaximumWidth(1000);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setSpacing(ThemeData::Spacing::large);
    contentColumn->addWidget(_typeSection);
    contentColumn->addWidget(_columns);
    contentColumn->addWidget(_bottomSaveButton);
    contentColumn->addStretch();
    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    centring->addWidget(content);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins({});
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(_desktopBar);
    // The toolbar sits outside the scroll area and stays in place while the form scrolls.
    bodyColumn->addWidget(scrollingPage(centred), 1);
    _page->setBody(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(_page);
}

void ProductFormScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Sections are moved only when the width crosses the layout limit; smaller steps are left to
    // the Qt layouts.
    if (ResponsiveContext::of(this).useDesktopLayout() != _isDesktop)
        _applyLayout();
}

// Reads the stored product into the notifier; started only when there is an id.
QCoro::Task<> ProductFormScreen::_load()
{
    QPointer<ProductFormScreen> self(this);
    ProductFormNotifier* notifier = _notifier;
    co_await notifier->load();
    // The screen may have been closed while the product was being read, and the fields are its
    // children, so they must not be touched then.
    if (!self)
        co_return;
    // _render does not fill the text inputs, so the loaded values have to be put in explicitly.
    _fields->fill(_notifier->state().draft);
    _render();
}

// The word for the draft's current kind, with the article for phrases like "edit the product" or
// without it for "add a product". It reads the draft, so the titles change as soon as another kind
// is chosen.
QString ProductFormScreen::_kindWord(bool isDefinite) const
{
    const bool isGoods = _notifier->state().draft.isGoods();
    if (isDefinite)
        return isGoods ? tr("المنتج") : tr("الخدمة");
    return isGoods ? tr("منتج") : tr("خدمة");
}

// Writes the whole notifier state to the widgets. It runs on each state change and after a change
// of layout, so it has to be repeatable and must not feed values back to the notifier.
void ProductFormScreen::_render()
{
    // Set before any widget is written, so the switch's handler can tell a redraw from a click.
    _isRendering = true;
    const ProductFormState& state = _notifier->state();
    const ProductDraft& draft = state.draft;

    // Loading wins over an error, and the form itself appears only when neither applies.
    if (state.isLoading)
        _page->showLoading();
    else if (state.loadError)
        _page->showError(tr("خطأ: ") + *state.loadError);
    else
        _page->showContent();

    const QString desktopTitle
        = _productId ? tr("تعديل ") + _kindWord(true) : tr("إضافة ") + _kindWord(false) + tr(" جديدة");
    _titleLabel->setText(desktopTitle);
    // The narrow bar has less room: an edit shows just the verb, a new item the verb and the kind
    // without the closing adjective.
    _page->appBar()->setTitle(_productId ? tr("تعديل") : tr("إضافة ") + _kindWord(false));
    _goodsCard->setSelected(draft.isGoods());
    _serviceCard->setSelected(draft.productType == producttype::service);

    // Two conditions are nested here. A service hides the whole section whatever trackInventory
    // holds; goods with tracking off still show the switch but not the fields below it.
    _stockSection->setVisible(draft.isGoods());
    _trackSwitch->setChecked(draft.trackInventory);
    _stockFields->setVisible(draft.trackInventory);
    _accountFields->inventory().field->setVisible(draft.isGoods());

    // The price section also depends on the layout, which is why _applyLayout ends with a render.
    _prices->render(draft, _isDesktop);
    _fields->showErrors(state.errors);
    for (BusyButton* button : _saveButtons)
        button->setBusy(state.isSaving);
    _isRendering = false;
    _accountFields->render();
}

// Also runs once from the constructor, where it gives the sections their first place.
void ProductFormScreen::_applyLayout()
{
    _isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    _page->setAppBarVisible(!_isDesktop);
    _desktopBar->setVisible(_isDesktop);
    _bottomSaveButton->setVisible(!_isDesktop);
    _trackSubtitleLabel->setVisible(_isDesktop);
    // The same five sections are placed either way, only in a different order. The narrow list
    // includes the accounts section too, although it is hidden just below, so that it always has a
    // parent.
    if (_isDesktop)
        _columns->showTwo({_basicsSection, _stockSection}, {_pricesSection, _accountsSection, _notesSection});
    else
        _columns->showOne({_basicsSection, _pricesSection, _stockSection, _notesSection, _accountsSection});
    // Once placed: shown alone, the section would open as a window of its own.
    _accountsSection->setVisible(_isDesktop);
    _fields->applyLayout(_isDesktop);
    _render();
}

QCoro::Task<> ProductFormScreen::_save()
{
    QPointer<ProductFormScreen> self(this);
    // Read before the wait, while the screen is certain to exist.
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    const bool isEdit = _productId.has_value();
    ProductFormNotifier* notifier = _notifier;
    const ProductSaveOutcome outcome = co_await notifier->save(tenantId);
    // Everything below uses members, so it ends here if the screen was closed during the save. The
    // write itself may still have succeeded.
    if (!self)
        co_return;
    if (outcome.failure) {
        SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + *outcome.failure, Tone::Danger);
        co_return;
    }
    // Not saved and no failure text: the form stays open without a message.
    if (!outcome.isSaved)
        co_return;
    // The list and its statistics hold values read before the save, so both are dropped and read
    // again.
    _container.invalidate(allProductsProvider);
    _container.invalidate(productStatsProvider);
    // The detail page keeps the product it read until told, and it is where an edit goes back to.
    if (_productId)
        _container.invalidate(productProvider(*_productId));
    const QString said = (isEdit ? tr("تم تحديث ") : tr("تم إضافة ")) + _kindWord(true) + tr(" بنجاح");
    SnackBarMessenger::of(this)->showMessage(said, Tone::Success);
    // The guard is told before pop() leaves the page; nothing touches the screen after that call.
    _formGuard->markSaved();
    _router.pop();
}

} // namespace ledrovo
