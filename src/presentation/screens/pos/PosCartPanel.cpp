#include "presentation/screens/pos/PosCartPanel.h"

#include "gui/ui/BottomSheet.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/BusyButton.h"
#include "kit/ColumnDescriptor.h"
#include "kit/ConfirmDialog.h"
#include "kit/FormDialog.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/MobileListView.h"
#include "kit/PressAndHold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "presentation/screens/pos/PosCartLine.h"
#include "presentation/screens/pos/PosProductGrid.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/pos/PosProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace ledrovo
{

namespace
{

// Every amount on the panel is rounded to a whole number.
QString whole(double amount)
{
    return Formatters::fixed(amount, 0);
}

QString posCartPanelWithCurrency(double amount)
{
    return Formatters::money(amount, QStringLiteral("SDG"), 0);
}

enum LineValue
{
    Quantity,
    Discount,
    Price,
};

} // namespace

PosCartPanel::PosCartPanel(ProviderContainer& container, QWidget* parent)
    : QFrame(parent)
    , _container(container)
{
    setObjectName(QStringLiteral("posCartPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    setUniformMargins(headerLayout, ThemeData::Spacing::large);
    headerLayout->addWidget(iconLabel(IconName::Inventory, 24, AppTheme::current().primary));
    auto* title = new QLabel(tr("السلة"));
    setTextStyle(title, TextStyle::TitleMedium);
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    _clearButton = new QPushButton(tr("إفراغ"));
    _clearButton->setObjectName(QStringLiteral("clearCartButton"));
    _clearButton->setFlat(true);
    Tones::apply(_clearButton, Tone::Danger);
    connect(_clearButton, &QPushButton::clicked, this, [this] {
        startDetached(_confirmClear(), QStringLiteral("PosCartPanel::_confirmClear"));
    });
    headerLayout->addWidget(_clearButton);
    layout->addWidget(header);

    _customerTile = new ListTile(IconName::Person, tr("عميل عادي"), tr("اضغط لتغيير العميل"));
    _customerTile->setObjectName(QStringLiteral("customerTile"));
    _clearCustomerButton = new QToolButton;
    _clearCustomerButton->setObjectName(QStringLiteral("clearCustomerButton"));
    _clearCustomerButton->setIcon(Icons::icon(IconName::Close));
    _clearCustomerButton->setToolTip(tr("إزالة العميل"));
    connect(_clearCustomerButton, &QToolButton::clicked, this, [this] {
        _container.notifier(posCartProvider).clearCustomer();
    });
    _customerTile->setTrailing(_clearCustomerButton);
    connect(_customerTile, &ListTile::clicked, this, [this] {
        startDetached(_selectCustomer(), QStringLiteral("PosCartPanel::_selectCustomer"));
    });
    layout->addWidget(_customerTile);
    layout->addWidget(_customerDivider = divider());

    auto* lines = new QWidget;
    _linesLayout = new QVBoxLayout(lines);
    _linesLayout->setContentsMargins(0, 0, 0, 0);
    _linesLayout->setSpacing(0);
    _linesArea = scrollingPage(lines);
    _linesArea->setObjectName(QStringLiteral("cartLinesScrollArea"));
    layout->addWidget(_linesArea, 1);

    _emptyState = new QWidget;
    auto* emptyLayout = new QVBoxLayout(_emptyState);
    emptyLayout->addStretch();
    emptyLayout->addWidget(
        iconLabel(IconName::Inventory, 64, AppTheme::current().onSurfaceVariant), 0, Qt::AlignCenter);
    auto* emptyTitle = new QLabel(tr("السلة فارغة"));
    emptyTitle->setObjectName(QStringLiteral("emptyCartLabel"));
    setTextStyle(emptyTitle, TextStyle::TitleMedium);
    emptyLayout->addWidget(emptyTitle, 0, Qt::AlignCenter);
    auto* emptyHint = new QLabel(tr("اضغط على منتج لإضافته"));
    setTextStyle(emptyHint, TextStyle::BodySmall);
    emptyLayout->addWidget(emptyHint, 0, Qt::AlignCenter);
    emptyLayout->addStretch();
    layout->addWidget(_emptyState, 1);

    _footer = new QWidget;
    _footer->setObjectName(QStringLiteral("cartFooter"));
    auto* footerLayout = new QVBoxLayout(_footer);
    setUniformMargins(footerLayout, ThemeData::Spacing::large);
    auto* totals = new QWidget;
    _totalsLayout = new QVBoxLayout(totals);
    _totalsLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->addWidget(totals);
    _payButton = new BusyButton(QString(), IconName::Wallet);
    _payButton->setObjectName(QStringLiteral("payButton"));
    _payButton->setBusyText(tr("جاري المعالجة..."));
    _payButton->setMinimumHeight(56);
    connect(_payButton, &QPushButton::clicked, this, &PosCartPanel::checkoutRequested);
    footerLayout->addWidget(_payButton);
    layout->addWidget(divider());
    layout->addWidget(_footer);

    _container.listen(
        posCartProvider, this, [this](const PosCartState& cart) { _render(cart); }, true);
}

void PosCartPanel::_render(const PosCartState& cart)
{
    const bool hasLines = !cart.isEmpty();
    _clearButton->setVisible(hasLines);
    const bool hasCustomer = cart.customerId.has_value();
    _customerTile->setVisible(hasCustomer || hasLines);
    _customerDivider->setVisible(hasCustomer || hasLines);
    if (auto* titleLabel = _customerTile->findChild<QLabel*>(QStringLiteral("listTileTitleLabel")))
        titleLabel->setText(cart.customerName.value_or(tr("عميل عادي")));
    _clearCustomerButton->setVisible(hasCustomer);

    while (QLayoutItem* item = _linesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PosCartItem& item : cart.items)
        _linesLayout->addWidget(_buildLine(item));
    _linesLayout->addStretch();
    _linesArea->setVisible(hasLines);
    _emptyState->setVisible(!hasLines);

    while (QLayoutItem* item = _totalsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _totalsLayout->addWidget(
        _buildTotalRow(QStringLiteral("subtotal"), tr("المجموع الفرعي"), posCartPanelWithCurrency(cart.subtotal())));
    if (cart.itemDiscounts() > 0)
        _totalsLayout->addWidget(_buildTotalRow(QStringLiteral("discounts"),
                                                tr("الخصومات"),
                                                QStringLiteral("-") + posCartPanelWithCurrency(cart.itemDiscounts())));
    if (cart.totalTax() > 0)
        _totalsLayout->addWidget(
            _buildTotalRow(QStringLiteral("tax"), tr("الضريبة"), posCartPanelWithCurrency(cart.totalTax())));
    _totalsLayout->addWidget(divider());
    _totalsLayout->addWidget(_buildTotalRow(
        QStringLiteral("grandTotal"), tr("الإجمالي"), posCartPanelWithCurrency(cart.grandTotal()), true));
    _payButton->setLabel(tr("الدفع (") + whole(cart.grandTotal()) + QLatin1Char(')'));
    _payButton->setBusy(cart.isProcessing);
    _footer->setVisible(hasLines);
}

QWidget* PosCartPanel::_buildTotalRow(const QString& name, const QString& label, const QString& amount, bool isBold)
{
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* labelText = new QLabel(label);
    auto* amountText = new QLabel(amount);
    amountText->setObjectName(name + QStringLiteral("Label"));
    // Amounts read left to right, so "-200 ج.س" keeps its sign in front.
    amountText->setLayoutDirection(Qt::LeftToRight);
    if (isBold) {
        setTextStyle(labelText, TextStyle::TitleMedium);
        setTextStyle(amountText, TextStyle::TitleMedium);
    }
    rowLayout->addWidget(labelText);
    rowLayout->addStretch();
    rowLayout->addWidget(amountText);
    return row;
}

QWidget* PosCartPanel::_buildLine(const PosCartItem& item)
{
    auto* line = new PosCartLine(item);
    const QString productId = item.product.id;
    PosCartNotifier& cart = _container.notifier(posCartProvider);
    // Queued: a change of the cart rebuilds the lines, so the line that asked must not be inside its own event.
    connect(
        line,
        &PosCartLine::decrementRequested,
        this,
        [&cart, productId] {
            if (cart.state().itemOf(productId))
                cart.decrementQuantity(productId);
        },
        Qt::QueuedConnection);
    connect(
        line,
        &PosCartLine::incrementRequested,
        this,
        [&cart, productId] {
            if (cart.state().itemOf(productId))
                cart.incrementQuantity(productId);
        },
        Qt::QueuedConnection);
    connect(
        line,
        &PosCartLine::removeRequested,
        this,
        [&cart, productId] { cart.removeProduct(productId); },
        Qt::QueuedConnection);
    connect(
        line,
        &PosCartLine::optionsRequested,
        this,
        [this, productId] {
            startDetached(_showLineOptions(productId), QStringLiteral("PosCartPanel::_showLineOptions"));
        },
        Qt::QueuedConnection);
    return line;
}

QCoro::Task<> PosCartPanel::_confirmClear()
{
    ConfirmOptions options {QStringLiteral("clearCart"), tr("إفراغ السلة")};
    options.lines = {tr("هل تريد حذف جميع العناصر من السلة؟")};
    options.confirmLabel = tr("إفراغ");
    options.tone = Tone::Danger;
    const QPointer<PosCartPanel> self(this);
    const bool confirmed = co_await ConfirmDialog::ask(this, options);
    if (self && confirmed)
        _container.notifier(posCartProvider).clearCart();
}

QCoro::Task<> PosCartPanel::_selectCustomer()
{
    const QPointer<PosCartPanel> self(this);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("customerPickerSheet"));
    auto* layout = new QVBoxLayout(content);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(tr("اختر العميل"));
    setTextStyle(title, TextStyle::TitleMedium);
    header->addWidget(title);
    header->addStretch();
    auto* walkIn = new QPushButton(tr("عميل عادي"));
    walkIn->setObjectName(QStringLiteral("walkInCustomerButton"));
    walkIn->setFlat(true);
    header->addWidget(walkIn);
    layout->addLayout(header);

    using Column = ColumnDescriptor<Contact>;
    auto* model = new RecordTableModel<Contact>(
        {Column::text(tr("الاسم"),
                      [](const Contact& contact) {
                          return contact.nameAr && !contact.nameAr->isEmpty() ? *contact.nameAr : contact.name;
                      }),
         Column::text(tr("الهاتف"), [](const Contact& contact) { return contact.phone.value_or(QString()); })},
        content);
    // A sale is to a customer: suppliers and switched-off contacts are not offered. The customers are read a page
    // at a time as the list is scrolled.
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    std::shared_ptr<ContactListReader> reader = _container.read(contactListReaderProvider);
    const ContactListQuery query {
        .tenantId = tenantId.value_or(QString()), .contactType = ContactType::Customer, .isActive = true};
    model->setRecordKey([](const Contact& contact) { return contact.id; });
    connect(model, &RecordTableModelBase::loadFailed, content, [content](const QString& message) {
        SnackBarMessenger::of(content)->showMessage(tr("خطأ: ") + message, Tone::Danger);
    });
    model->setLoader([reader, query, hasTenant = tenantId.has_value()](qint64 offset, int count) {
        return reader->contacts(query, offset, hasTenant ? count : 0);
    });
    auto* rows = new RecordFilterProxyModel(model, content);
    auto* list = new MobileListView(TileColumns {.title = 0, .subtitle = 1, .trailing = -1});
    list->setObjectName(QStringLiteral("customerPickerList"));
    list->setRecordModel(rows);
    list->setMinimumHeight(window()->height() * 6 / 10);
    layout->addWidget(list, 1);
    // The picked row, or -1 for the walk-in customer; the picked contact is kept before the sheet goes.
    auto picked = std::make_shared<std::optional<Contact>>();
    connect(walkIn, &QPushButton::clicked, content, [content] { BottomSheet::of(content)->close(-1); });
    connect(list, &MobileListView::recordActivated, content, [content, model, picked](int row) {
        *picked = model->record(row);
        BottomSheet::of(content)->close(row);
    });

    const QVariant closed = co_await BottomSheet::show(this, content);
    if (!self || !closed.isValid())
        co_return;
    PosCartNotifier& cart = _container.notifier(posCartProvider);
    if (closed.toInt() < 0 || !*picked) {
        cart.setCustomer(std::nullopt, tr("عميل عادي"));
        co_return;
    }
    const Contact& contact = **picked;
    cart.setCustomer(contact.id, contact.nameAr && !contact.nameAr->isEmpty() ? *contact.nameAr : contact.name);
}

QCoro::Task<> PosCartPanel::_showLineOptions(QString productId)
{
    const PosCartItem* item = _container.read(posCartProvider).itemOf(productId);
    if (!item)
        co_return;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("lineOptionsSheet"));
    auto* layout = new QVBoxLayout(content);
    auto* title = new QLabel(PosProductCard::displayName(item->product));
    setTextStyle(title, TextStyle::TitleMedium);
    layout->addWidget(title);
    const auto option
        = [content, layout](const QString& name, IconName icon, const QString& text, int value, Tone tone) {
              auto* tile = new ListTile(icon, text, {}, tone);
              tile->setObjectName(name);
              QObject::connect(
                  tile, &ListTile::clicked, content, [content, value] { BottomSheet::of(content)->close(value); });
              layout->addWidget(tile);
          };
    option(QStringLiteral("editQuantityTile"), IconName::Edit, tr("تعديل الكمية"), Quantity, Tone::Normal);
    option(QStringLiteral("addDiscountTile"), IconName::TrendingDown, tr("إضافة خصم"), Discount, Tone::Normal);
    option(QStringLiteral("changePriceTile"), IconName::Currency, tr("تغيير السعر"), Price, Tone::Normal);
    option(QStringLiteral("removeLineTile"), IconName::Delete, tr("حذف"), -1, Tone::Danger);

    const QPointer<PosCartPanel> self(this);
    const QVariant chosen = co_await BottomSheet::show(this, content);
    if (!self || !chosen.isValid())
        co_return;
    if (chosen.toInt() < 0)
        _container.notifier(posCartProvider).removeProduct(productId);
    else
        co_await _editLineValue(productId, chosen.toInt());
}

QCoro::Task<> PosCartPanel::_editLineValue(QString productId, int which)
{
    const PosCartItem* found = _container.read(posCartProvider).itemOf(productId);
    if (!found)
        co_return;
    const PosCartItem item = *found;
    QString name;
    QString title;
    QString label;
    QString suffix;
    QString prefilled;
    QString acceptLabel = tr("تحديث");
    if (which == Quantity) {
        name = QStringLiteral("quantity");
        title = tr("تعديل الكمية");
        label = tr("الكمية");
        // Decimals stay: 2.5 shows as 2.5, 3 as 3.
        prefilled = PosCartLine::quantityText(item.quantity);
    } else if (which == Discount) {
        name = QStringLiteral("discount");
        title = tr("إضافة خصم");
        label = tr("نسبة الخصم %");
        suffix = QStringLiteral("%");
        prefilled = Formatters::shortest(item.discount);
        acceptLabel = tr("تطبيق");
    } else {
        name = QStringLiteral("price");
        title = tr("تغيير السعر");
        label = tr("السعر");
        suffix = Formatters::currencyLabel(item.product.currency);
        prefilled = Formatters::shortest(item.unitPrice);
    }
    auto* edit = new QLineEdit(prefilled);
    edit->setObjectName(name + QStringLiteral("LineEdit"));
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* holder = new QWidget;
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(edit, 1);
    if (!suffix.isEmpty())
        holderLayout->addWidget(new QLabel(suffix));
    auto* field = new FormField(name, label, holder);
    // The dialog and its field are gone once it has answered: the text is kept when the user confirms.
    auto typed = std::make_shared<QString>();
    auto* dialog = new FormDialog(
        name,
        title,
        acceptLabel,
        field,
        [edit, typed] {
            *typed = edit->text();
            return true;
        },
        this);
    edit->setFocus();
    edit->selectAll();
    const QPointer<PosCartPanel> self(this);
    const bool accepted = co_await dialog->answer();
    if (!self || !accepted)
        co_return;
    const InputLimits::AmountReading reading = InputLimits::readTypedAmount(*typed);
    if (reading.problem == InputLimits::AmountProblem::TooLarge) {
        SnackBarMessenger::of(this)->showMessage(InputLimits::tooLargeAmountMessage(), Tone::Danger);
        co_return;
    }
    PosCartNotifier& cart = _container.notifier(posCartProvider);
    const std::optional<double> value = reading.amount;
    if (which == Quantity)
        cart.updateQuantity(productId, value.value_or(item.quantity));
    else if (which == Discount)
        cart.updateItemDiscount(productId, value.value_or(0.0));
    else
        cart.updateItemPrice(productId, value.value_or(item.unitPrice));
}

} // namespace ledrovo
