#include "presentation/screens/products/ProductFormScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "gui/ui/Switch.h"
#include "kit/AppBar.h"
#include "kit/BusyButton.h"
#include "kit/DesktopToolbar.h"
#include "kit/FieldAffixes.h"
#include "kit/FormField.h"
#include "kit/FormGuard.h"
#include "kit/FormSection.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/RecordPicker.h"
#include "kit/ResponsiveContext.h"
#include "kit/TextField.h"
#include "kit/ToolbarButton.h"
#include "kit/TypeCard.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"
#include "providers/DatabaseProviders.h"
#include "providers/products/ProductFormNotifier.h"
#include "providers/products/ProductProviders.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// Empties a column: its sections go back to being loose children of the page, its stretch is dropped.
void emptyColumn(QVBoxLayout* column)
{
    while (QLayoutItem* item = column->takeAt(0))
        delete item;
}

} // namespace

ProductFormScreen::ProductFormScreen(ProviderContainer& container,
                                     Router& router,
                                     std::optional<QString> productId,
                                     QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _productId(std::move(productId))
    , _notifier(new ProductFormNotifier(container.read(productRepositoryProvider), _productId, this))
    , _accounts(new PickerItemModel(this))
{
    setObjectName(QStringLiteral("productFormScreen"));
    const ThemeData& theme = AppTheme::current();
    _page = new PageScaffold(QString(), this);

    // Narrow windows: the title bar's save.
    auto* barSave = new BusyButton(QString(), IconName::Save);
    barSave->setObjectName(QStringLiteral("appBarSaveButton"));
    barSave->setToolTip(tr("حفظ"));
    barSave->setProperty("variant", QStringLiteral("text"));
    _page->addAction(barSave);

    // Wide windows: the toolbar with cancel, the title and save.
    _titleLabel = new QLabel;
    _titleLabel->setObjectName(QStringLiteral("productFormTitleLabel"));
    setTextStyle(_titleLabel, TextStyle::TitleMedium);
    auto* cancel = new ToolbarButton(IconName::Close, tr("إلغاء"), [this] { _router.pop(); });
    cancel->setObjectName(QStringLiteral("cancelToolButton"));
    auto* toolbarSave = new BusyButton(tr("حفظ"), IconName::Save);
    toolbarSave->setObjectName(QStringLiteral("saveButton"));
    _desktopBar = new DesktopToolbar({cancel}, _titleLabel, {toolbarSave});
    _desktopBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // The kind, offered only while creating.
    _goodsCard = new TypeCard(IconName::Inventory, tr("منتج"), tr("سلعة ملموسة قابلة للبيع"), theme.primary);
    _goodsCard->setObjectName(QStringLiteral("goodsTypeCard"));
    _serviceCard = new TypeCard(IconName::Build, tr("خدمة"), tr("خدمة أو عمل مقدم"), theme.tertiary);
    _serviceCard->setObjectName(QStringLiteral("serviceTypeCard"));
    connect(_goodsCard, &TypeCard::clicked, this, [this] { _notifier->chooseType(producttype::goods); });
    connect(_serviceCard, &TypeCard::clicked, this, [this] { _notifier->chooseType(producttype::service); });
    auto* cards = new QWidget;
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins({});
    cardRow->setSpacing(ThemeData::Spacing::medium);
    cardRow->addWidget(_goodsCard);
    cardRow->addWidget(_serviceCard);
    _typeSection = _section(QStringLiteral("productType"), tr("نوع العنصر"), IconName::Inventory, {cards});
    _typeSection->setVisible(!_productId);

    // Basics.
    _basicsSection
        = _section(QStringLiteral("basic"),
                   tr("المعلومات الأساسية"),
                   IconName::Info,
                   {_textField(ProductField::Name, QStringLiteral("productName"), tr("الاسم (إنجليزي) *")),
                    _textField(ProductField::NameAr, QStringLiteral("productNameAr"), tr("الاسم (عربي)")),
                    _textField(ProductField::Code, QStringLiteral("productCode"), tr("الكود")),
                    _textField(ProductField::Category, QStringLiteral("productCategory"), tr("الفئة")),
                    _notesField(ProductField::Description, QStringLiteral("productDescription"), tr("الوصف"))});

    // Stock, for goods.
    _trackSwitch = new Switch;
    _trackSwitch->setObjectName(QStringLiteral("trackInventorySwitch"));
    _trackSwitch->setCheckable(true);
    connect(_trackSwitch, &Switch::toggled, this, [this](bool isOn) {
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
    _stockFields = new QWidget;
    auto* stockColumn = new QVBoxLayout(_stockFields);
    stockColumn->setContentsMargins({});
    stockColumn->addWidget(
        _textField(ProductField::StockQuantity, QStringLiteral("productStock"), tr("الكمية المتاحة"), true));
    stockColumn->addWidget(
        _textField(ProductField::ReorderLevel, QStringLiteral("productReorderLevel"), tr("حد إعادة الطلب"), true));
    stockColumn->addWidget(_textField(ProductField::Barcode, QStringLiteral("productBarcode"), tr("الباركود")));
    _stockSection = _section(QStringLiteral("stock"), tr("المخزون"), IconName::Inventory, {trackRow, _stockFields});

    // Prices, unit, tax and currency.
    _unitComboBox = _choiceBox(QStringLiteral("unitComboBox"));
    connect(_unitComboBox, &QComboBox::activated, this, [this] {
        _notifier->setUnit(_unitComboBox->currentData().toString());
    });
    _currencyComboBox = _choiceBox(QStringLiteral("currencyComboBox"));
    connect(_currencyComboBox, &QComboBox::activated, this, [this] {
        _notifier->setCurrency(_currencyComboBox->currentData().toString());
    });
    _currencyField = new FormField(QStringLiteral("productCurrency"), tr("العملة"), _currencyComboBox);
    FormField* unitPrice
        = _textField(ProductField::UnitPrice, QStringLiteral("productUnitPrice"), tr("سعر البيع *"), true);
    FormField* costPrice
        = _textField(ProductField::CostPrice, QStringLiteral("productCostPrice"), tr("سعر التكلفة"), true);
    FormField* taxRate
        = _textField(ProductField::TaxRate, QStringLiteral("productTaxRate"), tr("نسبة الضريبة %"), true);
    _unitPriceAffixes = new FieldAffixes(qobject_cast<QLineEdit*>(unitPrice->input()));
    _costPriceAffixes = new FieldAffixes(qobject_cast<QLineEdit*>(costPrice->input()));
    _taxRateAffixes = new FieldAffixes(qobject_cast<QLineEdit*>(taxRate->input()));
    _pricesSection = _section(QStringLiteral("prices"),
                              tr("الأسعار"),
                              IconName::Wallet,
                              {unitPrice,
                               costPrice,
                               new FormField(QStringLiteral("productUnit"), tr("الوحدة"), _unitComboBox),
                               taxRate,
                               _currencyField});

    // Linked accounts, all offering the same accounts.
    _accounts->setItems({{QString(), tr("-- غير محدد --")}});
    _accountLists.emplace(
        ProductAccount::Revenue,
        _accountList(ProductAccount::Revenue, QStringLiteral("revenueAccount"), tr("حساب الإيرادات")));
    _accountLists.emplace(
        ProductAccount::Expense,
        _accountList(ProductAccount::Expense, QStringLiteral("expenseAccount"), tr("حساب المصروفات")));
    _accountLists.emplace(
        ProductAccount::Inventory,
        _accountList(ProductAccount::Inventory, QStringLiteral("inventoryAccount"), tr("حساب المخزون")));
    _accountsSection = _section(QStringLiteral("accounts"),
                                tr("الحسابات المرتبطة"),
                                IconName::AccountTree,
                                {_accountLists.at(ProductAccount::Revenue).field,
                                 _accountLists.at(ProductAccount::Expense).field,
                                 _accountLists.at(ProductAccount::Inventory).field});

    _notesSection = _section(QStringLiteral("notes"),
                             tr("ملاحظات"),
                             IconName::Edit,
                             {_notesField(ProductField::Notes, QStringLiteral("productNotes"), tr("ملاحظات إضافية"))});

    _bottomSaveButton = new BusyButton(tr("حفظ"), IconName::Save);
    _bottomSaveButton->setObjectName(QStringLiteral("bottomSaveButton"));
    _bottomSaveButton->setProperty("variant", QStringLiteral("filled"));
    _saveButtons = {toolbarSave, barSave, _bottomSaveButton};
    _formGuard = new FormGuard(this, {toolbarSave, barSave, _bottomSaveButton});
    for (BusyButton* button : _saveButtons)
        connect(button, &QPushButton::clicked, this, [this] {
            startDetached(_save(), QStringLiteral("ProductFormScreen::_save"));
        });

    // The page: the type choice over two equal columns, centred and at most 1000 pixels wide.
    auto* columns = new QWidget;
    auto* columnRow = new QHBoxLayout(columns);
    columnRow->setContentsMargins({});
    columnRow->setSpacing(ThemeData::Spacing::large);
    auto* firstHost = new QWidget;
    _secondColumnHost = new QWidget;
    _firstColumn = new QVBoxLayout(firstHost);
    _secondColumn = new QVBoxLayout(_secondColumnHost);
    for (QVBoxLayout* column : {_firstColumn, _secondColumn}) {
        column->setContentsMargins({});
        column->setSpacing(ThemeData::Spacing::large);
    }
    columnRow->addWidget(firstHost, 1);
    columnRow->addWidget(_secondColumnHost, 1);
    auto* content = new QWidget;
    content->setMaximumWidth(1000);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setSpacing(ThemeData::Spacing::large);
    contentColumn->addWidget(_typeSection);
    contentColumn->addWidget(columns);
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
    bodyColumn->addWidget(scrollingPage(centred), 1);
    _page->setBody(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(_page);

    connect(_notifier, &StateNotifierBase::stateChanged, this, &ProductFormScreen::_render);
    _container.listen(
        accountsProvider,
        this,
        [this](const AsyncValue<QList<Account>>& accounts) {
            _areAccountsLoading = accounts.isLoading();
            _accountsError
                = accounts.hasError() ? std::optional<QString>(ErrorMessages::forUser(accounts.error())) : std::nullopt;
            if (accounts.hasData()) {
                _accountItems.clear();
                for (const Account& account : accounts.value()) {
                    const QString name
                        = account.nameAr && !account.nameAr->isEmpty() ? *account.nameAr : account.nameEn;
                    _accountItems.append({account.id, name, account.code});
                }
            }
            _renderAccounts();
        },
        true);
    _fillTexts();
    _applyLayout();
    if (_productId)
        startDetached(_load(), QStringLiteral("ProductFormScreen::_load"));
}

FormField* ProductFormScreen::_textField(ProductField field, const QString& name, const QString& label, bool isNumber)
{
    auto* text = new TextField(
        {name, label, QString(), std::nullopt, isNumber ? TextField::Script::Latin : TextField::Script::Native});
    if (isNumber)
        text->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(text->lineEdit(), &QLineEdit::textChanged, this, [this, field](const QString& typed) {
        if (!_isRendering)
            _notifier->setText(field, typed);
    });
    _fields.emplace(field, text);
    _inputs.emplace(field, text->lineEdit());
    return text;
}

FormField* ProductFormScreen::_notesField(ProductField field, const QString& name, const QString& label)
{
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(name + QStringLiteral("PlainTextEdit"));
    edit->setTabChangesFocus(true);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, field, edit] {
        if (!_isRendering)
            _notifier->setText(field, edit->toPlainText());
    });
    auto* formField = new FormField(name, label, edit);
    _fields.emplace(field, formField);
    _inputs.emplace(field, edit);
    return formField;
}

QComboBox* ProductFormScreen::_choiceBox(const QString& name)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    return box;
}

ProductFormScreen::AccountList
ProductFormScreen::_accountList(ProductAccount which, const QString& name, const QString& label)
{
    auto* picker = new RecordPicker(_accounts, PickerItemModel::IdRole);
    picker->setObjectName(name + QStringLiteral("Picker"));
    connect(picker, &RecordPicker::selectedIdChanged, this, [this, which](const std::optional<QString>& id) {
        if (_isRendering)
            return;
        _notifier->setAccount(which, id && !id->isEmpty() ? id : std::nullopt);
    });
    auto* loading = new QProgressBar;
    loading->setObjectName(name + QStringLiteral("ProgressBar"));
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setMaximumHeight(4);
    auto* failed = new QLabel(tr("خطأ في تحميل الحسابات"));
    failed->setObjectName(name + QStringLiteral("ErrorLabel"));
    Tones::apply(failed, Tone::Danger);
    auto* stack = new QStackedWidget;
    stack->addWidget(loading);
    stack->addWidget(picker);
    stack->addWidget(failed);
    stack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return {stack, picker, new FormField(name, label, stack)};
}

QWidget*
ProductFormScreen::_section(const QString& name, const QString& title, IconName icon, const QList<QWidget*>& fields)
{
    auto* section = new FormSection(name, title, icon);
    for (QWidget* field : fields)
        section->addField(field);
    QFrame* frame = card({section});
    frame->layout()->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    return frame;
}

void ProductFormScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ResponsiveContext::of(this).useDesktopLayout() != _isDesktop)
        _applyLayout();
}

QCoro::Task<> ProductFormScreen::_load()
{
    QPointer<ProductFormScreen> self(this);
    ProductFormNotifier* notifier = _notifier;
    co_await notifier->load();
    if (!self)
        co_return;
    _fillTexts();
    _render();
}

void ProductFormScreen::_fillTexts()
{
    _isRendering = true;
    const ProductDraft& draft = _notifier->state().draft;
    for (const auto& [field, input] : _inputs) {
        if (auto* line = qobject_cast<QLineEdit*>(input))
            line->setText(draft.text(field));
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(input))
            plain->setPlainText(draft.text(field));
    }
    _isRendering = false;
}

QString ProductFormScreen::_kindWord(bool isDefinite) const
{
    const bool isGoods = _notifier->state().draft.isGoods();
    if (isDefinite)
        return isGoods ? tr("المنتج") : tr("الخدمة");
    return isGoods ? tr("منتج") : tr("خدمة");
}

void ProductFormScreen::_render()
{
    _isRendering = true;
    const ProductFormState& state = _notifier->state();
    const ProductDraft& draft = state.draft;

    if (state.isLoading)
        _page->showLoading();
    else if (state.loadError)
        _page->showError(tr("خطأ: ") + *state.loadError);
    else
        _page->showContent();

    const QString desktopTitle
        = _productId ? tr("تعديل ") + _kindWord(true) : tr("إضافة ") + _kindWord(false) + tr(" جديدة");
    _titleLabel->setText(desktopTitle);
    _page->appBar()->setTitle(_productId ? tr("تعديل") : tr("إضافة ") + _kindWord(false));
    _goodsCard->setSelected(draft.isGoods());
    _serviceCard->setSelected(draft.productType == producttype::service);

    _stockSection->setVisible(draft.isGoods());
    _trackSwitch->setChecked(draft.trackInventory);
    _stockFields->setVisible(draft.trackInventory);
    _accountLists.at(ProductAccount::Inventory).field->setVisible(draft.isGoods());

    // A stored unit or currency outside the lists is offered as it is, so the form shows and keeps it.
    const auto fillChoices = [](QComboBox* box, QList<ProductChoice> choices, const QString& current) {
        if (std::none_of(choices.cbegin(), choices.cend(), [&](const ProductChoice& c) { return c.value == current; }))
            choices.append({current, current});
        box->clear();
        for (const ProductChoice& choice : choices)
            box->addItem(choice.label, choice.value);
        box->setCurrentIndex(box->findData(current));
    };
    fillChoices(_unitComboBox, ProductForm::units(), draft.unit);
    fillChoices(_currencyComboBox, ProductForm::currencies(), draft.currency);
    const QString currencyPrefix = _isDesktop ? draft.currency : QString();
    _unitPriceAffixes->setPrefix(currencyPrefix);
    _costPriceAffixes->setPrefix(currencyPrefix);
    _taxRateAffixes->setSuffix(_isDesktop ? QStringLiteral("%") : QString());

    for (const auto& [field, formField] : _fields) {
        const auto found = state.errors.find(field);
        formField->setError(found == state.errors.end() ? std::nullopt : std::optional<QString>(found->second));
    }
    for (BusyButton* button : _saveButtons)
        button->setBusy(state.isSaving);
    _isRendering = false;
    _renderAccounts();
}

void ProductFormScreen::_renderAccounts()
{
    _isRendering = true;
    const ProductDraft& draft = _notifier->state().draft;
    // The chosen ids that are no longer among the accounts stay chosen, shown by their id.
    QList<PickerItem> items {{QString(), tr("-- غير محدد --")}};
    items.append(_accountItems);
    for (ProductAccount which : {ProductAccount::Revenue, ProductAccount::Expense, ProductAccount::Inventory}) {
        const std::optional<QString>& id = draft.account(which);
        if (id && std::none_of(items.cbegin(), items.cend(), [&](const PickerItem& item) { return item.id == *id; }))
            items.append({*id, *id});
    }
    if (items.size() != _accounts->items().size()
        || !std::equal(items.cbegin(), items.cend(), _accounts->items().cbegin(), [](const auto& a, const auto& b) {
               return a.id == b.id && a.title == b.title;
           }))
        _accounts->setItems(items);
    const int page = _accountsError ? 2 : _areAccountsLoading ? 0 : 1;
    for (const auto& [which, list] : _accountLists) {
        list.stack->setCurrentIndex(page);
        list.picker->setSelectedId(draft.account(which).value_or(QString()));
    }
    _isRendering = false;
}

void ProductFormScreen::_applyLayout()
{
    _isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    _page->setAppBarVisible(!_isDesktop);
    _desktopBar->setVisible(_isDesktop);
    _bottomSaveButton->setVisible(!_isDesktop);
    _accountsSection->setVisible(_isDesktop);
    _currencyField->setVisible(_isDesktop);
    _fields.at(ProductField::Description)->setVisible(_isDesktop);
    _trackSubtitleLabel->setVisible(_isDesktop);
    emptyColumn(_firstColumn);
    emptyColumn(_secondColumn);
    _secondColumnHost->setVisible(_isDesktop);
    if (_isDesktop) {
        for (QWidget* section : {_basicsSection, _stockSection})
            _firstColumn->addWidget(section);
        for (QWidget* section : {_pricesSection, _accountsSection, _notesSection})
            _secondColumn->addWidget(section);
    } else {
        for (QWidget* section : {_basicsSection, _pricesSection, _stockSection, _notesSection, _accountsSection})
            _firstColumn->addWidget(section);
    }
    _firstColumn->addStretch();
    _secondColumn->addStretch();

    // The wide layout helps with hints; the narrow one keeps only the code's.
    const QList<std::pair<ProductField, QString>> hints {
        {ProductField::Name, QStringLiteral("Product name")},
        {ProductField::NameAr, tr("اسم المنتج")},
        {ProductField::Category, tr("مثال: إلكترونيات")},
        {ProductField::ReorderLevel, tr("للتنبيه عند انخفاض المخزون")},
        {ProductField::Barcode, tr("رقم الباركود")},
    };
    for (const auto& [field, hint] : hints) {
        if (auto* line = qobject_cast<QLineEdit*>(_inputs.at(field)))
            line->setPlaceholderText(_isDesktop ? hint : QString());
    }
    qobject_cast<QLineEdit*>(_inputs.at(ProductField::Code))->setPlaceholderText(tr("سيتم توليده تلقائياً"));
    const auto setLines = [](QWidget* input, int lines) {
        auto* edit = qobject_cast<QPlainTextEdit*>(input);
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 24);
    };
    setLines(_inputs.at(ProductField::Description), 3);
    setLines(_inputs.at(ProductField::Notes), _isDesktop ? 4 : 3);
    _render();
}

QCoro::Task<> ProductFormScreen::_save()
{
    QPointer<ProductFormScreen> self(this);
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    const bool isEdit = _productId.has_value();
    ProductFormNotifier* notifier = _notifier;
    const ProductSaveOutcome outcome = co_await notifier->save(tenantId);
    if (!self)
        co_return;
    if (outcome.failure) {
        SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + *outcome.failure, Tone::Danger);
        co_return;
    }
    if (!outcome.isSaved)
        co_return;
    _container.invalidate(allProductsProvider);
    _container.invalidate(productStatsProvider);
    // The detail page keeps the product it read until told, and it is where an edit goes back to.
    if (_productId)
        _container.invalidate(productProvider(*_productId));
    const QString said = (isEdit ? tr("تم تحديث ") : tr("تم إضافة ")) + _kindWord(true) + tr(" بنجاح");
    SnackBarMessenger::of(this)->showMessage(said, Tone::Success);
    _formGuard->markSaved();
    _router.pop();
}

} // namespace ledrovo
