/*
 * Shows the cart and passes the user's changes on to the cart's notifier. A listener on
 * posCartProvider calls _render, which rebuilds the lines and totals from the state it is given;
 * buttons, lines and sheets do not alter the widgets themselves but change the cart, and the
 * change comes back through that listener. Actions that wait for an answer run as detached
 * coroutines and test that the panel still exists before using it again. Paying is announced by a
 * signal and handled outside the panel.
 */
#include "presentation/screens/pos/PosCartPanel.h"

#include "gui/ui/BottomSheet.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/BusyButton.h"
#include "kit/ConfirmDialog.h"
#include "kit/FormDialog.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/PressAndHold.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "presentation/screens/pos/PosCartLine.h"
#include "presentation/screens/pos/PosCartParts.h"
#include "presentation/screens/pos/PosProductGrid.h"
#include "providers/pos/PosProviders.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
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

} // namespace

PosCartPanel::PosCartPanel(ProviderContainer& container, QWidget* parent)
    : QFrame(parent)
    , _container(container)
{
    setObjectName(QStringLiteral("posCartPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(_buildHeader());
    layout->addWidget(_buildCustomerTile());
    layout->addWidget(_customerDivider = divider());
    auto* lines = new QWidget;
    _linesLayout = new QVBoxLayout(lines);
    _linesLayout->setContentsMargins(0, 0, 0, 0);
    _linesLayout->setSpacing(0);
    _linesArea = scrollingPage(lines);
    _linesArea->setObjectName(QStringLiteral("cartLinesScrollArea"));
    layout->addWidget(_linesArea, 1);

    // Has the same stretch as the lines area. _render shows exactly one of the two, and that one
    // takes the free height.
    _emptyState = PosCartParts::emptyState();
    layout->addWidget(_emptyState, 1);
    layout->addWidget(divider());
    layout->addWidget(_buildFooter());

    // Comes last because _render uses the widgets made above. Nothing else here calls _render, so
    // the panel's content depends on this listener.
    _container.listen(
        posCartProvider, this, [this](const PosCartState& cart) { _render(cart); }, true);
}

QWidget* PosCartPanel::_buildHeader()
{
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
    return header;
}

ListTile* PosCartPanel::_buildCustomerTile()
{
    _customerTile = new ListTile(IconName::Person, tr("عميل عادي"), tr("اضغط لتغيير العميل"));
    _customerTile->setObjectName(QStringLiteral("customerTile"));
    _clearCustomerButton = new QToolButton;
    _clearCustomerButton->setObjectName(QStringLiteral("clearCustomerButton"));
    _clearCustomerButton->setIcon(Icons::icon(IconName::Close));
    _clearCustomerButton->setToolTip(tr("إزالة العميل"));
    connect(_clearCustomerButton, &QToolButton::clicked, this, [this] {
        // Removing the customer happens at once, without the question that emptying the cart asks.
        _container.notifier(posCartProvider).clearCustomer();
    });
    _customerTile->setTrailing(_clearCustomerButton);
    connect(_customerTile, &ListTile::clicked, this, [this] {
        startDetached(_selectCustomer(), QStringLiteral("PosCartPanel::_selectCustomer"));
    });
    return _customerTile;
}

QWidget* PosCartPanel::_buildFooter()
{
    _footer = new QWidget;
    _footer->setObjectName(QStringLiteral("cartFooter"));
    auto* footerLayout = new QVBoxLayout(_footer);
    setUniformMargins(footerLayout, ThemeData::Spacing::large);
    auto* totals = new QWidget;
    _totalsLayout = new QVBoxLayout(totals);
    _totalsLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->addWidget(totals);
    // Made without a text, because the label contains the grand total and is set in _render.
    _payButton = new BusyButton(QString(), IconName::Wallet);
    _payButton->setObjectName(QStringLiteral("payButton"));
    _payButton->setBusyText(tr("جاري المعالجة..."));
    _payButton->setMinimumHeight(56);
    // The click is passed on as a signal; the busy state comes back through the cart's
    // isProcessing.
    connect(_payButton, &QPushButton::clicked, this, &PosCartPanel::checkoutRequested);
    footerLayout->addWidget(_payButton);
    return _footer;
}

// Brings the panel in line with the given cart. The line and total widgets are deleted and made
// anew, so no pointer to one may be kept across a change of the cart, and a change must not be
// made from inside an event of a line.
void PosCartPanel::_render(const PosCartState& cart)
{
    const bool hasLines = !cart.isEmpty();
    _clearButton->setVisible(hasLines);
    const bool hasCustomer = cart.customerId.has_value();
    // An empty cart that still has a customer keeps the tile, so that the customer can be seen and
    // removed.
    _customerTile->setVisible(hasCustomer || hasLines);
    _customerDivider->setVisible(hasCustomer || hasLines);
    // The tile's title is found by its object name; if that name changes, the customer's name
    // silently stops being updated.
    if (auto* titleLabel = _customerTile->findChild<QLabel*>(QStringLiteral("listTileTitleLabel")))
        titleLabel->setText(cart.customerName.value_or(tr("عميل عادي")));
    _clearCustomerButton->setVisible(hasCustomer);

    // The stretch added by the previous run comes out here as well. Its widget() is null, and
    // deleting null does nothing.
    while (QLayoutItem* item = _linesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PosCartItem& item : cart.items)
        _linesLayout->addWidget(_buildLine(item));
    // Keeps a few lines together at the top instead of spreading them over the height.
    _linesLayout->addStretch();
    _linesArea->setVisible(hasLines);
    _emptyState->setVisible(!hasLines);

    while (QLayoutItem* item = _totalsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _totalsLayout->addWidget(PosCartParts::totalRow(
        QStringLiteral("subtotal"), tr("المجموع الفرعي"), PosCartParts::withCurrency(cart.subtotal())));
    // The discount is held as a positive amount and gets its minus sign here. Like the tax row, it
    // is left out when there is nothing to show.
    if (cart.itemDiscounts() > 0)
        _totalsLayout->addWidget(
            PosCartParts::totalRow(QStringLiteral("discounts"),
                                   tr("الخصومات"),
                                   QStringLiteral("-") + PosCartParts::withCurrency(cart.itemDiscounts())));
    if (cart.totalTax() > 0)
        _totalsLayout->addWidget(
            PosCartParts::totalRow(QStringLiteral("tax"), tr("الضريبة"), PosCartParts::withCurrency(cart.totalTax())));
    _totalsLayout->addWidget(divider());
    _totalsLayout->addWidget(PosCartParts::totalRow(
        QStringLiteral("grandTotal"), tr("الإجمالي"), PosCartParts::withCurrency(cart.grandTotal()), true));
    // A grand total of 149.6 puts 150 between the brackets; the cart's own amount is not changed.
    _payButton->setLabel(tr("الدفع (") + whole(cart.grandTotal()) + QLatin1Char(')'));
    _payButton->setBusy(cart.isProcessing);
    _footer->setVisible(hasLines);
}

QWidget* PosCartPanel::_buildLine(const PosCartItem& item)
{
    auto* line = new PosCartLine(item, _container.read(posCartProvider).decimals);
    // Copied because the actions below run later, when the item this refers to may no longer be in
    // the cart's state.
    const QString productId = item.product.id;
    PosCartNotifier& cart = _container.notifier(posCartProvider);
    // Queued: a change of the cart rebuilds the lines, so the line that asked must not be inside its own event.
    const auto queued = [this, line](void (PosCartLine::*request)(), std::function<void()> action) {
        // The receiver is the panel, not the line, so a request already queued still arrives if
        // the line has been deleted by a rebuild in the meantime.
        connect(line, request, this, std::move(action), Qt::QueuedConnection);
    };
    queued(&PosCartLine::decrementRequested, [&cart, productId] {
        // The product may have left the cart between the click and this queued call, so the
        // current state is asked first.
        if (cart.state().itemOf(productId))
            cart.decrementQuantity(productId);
    });
    queued(&PosCartLine::incrementRequested, [&cart, productId] {
        if (cart.state().itemOf(productId))
            cart.incrementQuantity(productId);
    });
    queued(&PosCartLine::removeRequested, [&cart, productId] { cart.removeProduct(productId); });
    queued(&PosCartLine::optionsRequested, [this, productId] {
        startDetached(_showLineOptions(productId), QStringLiteral("PosCartPanel::_showLineOptions"));
    });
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
    // The panel can be destroyed while the question is open, so self is tested before the member
    // _container is used.
    if (self && confirmed)
        _container.notifier(posCartProvider).clearCart();
}

// The sheet can end in three ways: closed without an answer, which keeps the customer; answered
// with a negative number or without a contact, which sets the ordinary customer; or answered with
// a contact, which becomes the cart's customer.
QCoro::Task<> PosCartPanel::_selectCustomer()
{
    const QPointer<PosCartPanel> self(this);

    // Shared with the picker, so the chosen contact is still there after the sheet and its content
    // have gone.
    auto picked = std::make_shared<std::optional<Contact>>();
    // Six tenths of the window's height: 480 for a window of 800. Multiplying first keeps the
    // integer division from losing the fraction.
    QWidget* content = PosCartParts::customerPicker(_container, window()->height() * 6 / 10, picked);
    const QVariant closed = co_await BottomSheet::show(this, content);
    if (!self || !closed.isValid())
        co_return;
    PosCartNotifier& cart = _container.notifier(posCartProvider);
    if (closed.toInt() < 0 || !*picked) {
        cart.setCustomer(std::nullopt, tr("عميل عادي"));
        co_return;
    }
    const Contact& contact = **picked;
    // An Arabic name that is absent or empty gives way to the plain name.
    cart.setCustomer(contact.id, contact.nameAr && !contact.nameAr->isEmpty() ? *contact.nameAr : contact.name);
}

// The id is taken by value, since the coroutine outlives the call that started it.
QCoro::Task<> PosCartPanel::_showLineOptions(QString productId)
{
    // Points into the cart's state, which can change while the sheet is open, so it is used before
    // the wait and not after it.
    const PosCartItem* item = _container.read(posCartProvider).itemOf(productId);
    if (!item)
        co_return;
    QWidget* content = PosCartParts::lineOptions(*item);
    const QPointer<PosCartPanel> self(this);
    const QVariant chosen = co_await BottomSheet::show(this, content);
    if (!self || !chosen.isValid())
        co_return;
    // A negative answer removes the line; any other number says which value to edit and is passed
    // on unchanged.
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
    // A copy, because the cart may change while the dialog is open. It also supplies the value to
    // keep when the field is left empty: a quantity of 2.5 is then written back as 2.5.
    const PosCartItem item = *found;
    // Shared with the dialog, so the typed text can still be read once the dialog has answered.
    auto typed = std::make_shared<QString>();
    FormDialog* dialog = PosCartParts::lineValueDialog(item, which, typed, this);
    const QPointer<PosCartPanel> self(this);
    const bool accepted = co_await dialog->answer();
    if (!self || !accepted)
        co_return;
    // The dialog took only what the line's bounds allow; an empty field keeps the line's value.
    PosCartNotifier& cart = _container.notifier(posCartProvider);
    const std::optional<double> value = InputLimits::readTypedAmount(*typed).amount;
    std::optional<QString> refused;
    // Any number other than Quantity or Discount is treated as the price. Changes of discount and
    // price can come back with a refusal text; the quantity branch reports none.
    if (which == PosCartParts::Quantity)
        cart.updateQuantity(productId, value.value_or(item.quantity));
    else if (which == PosCartParts::Discount)
        refused = cart.updateItemDiscount(productId, value.value_or(item.discount));
    else
        refused = cart.updateItemPrice(productId, value.value_or(item.unitPrice));
    // A refusal comes from the cart after the dialog has closed, so it is shown as a message over
    // the panel.
    if (refused)
        SnackBarMessenger::of(this)->showMessage(*refused, Tone::Danger);
}

} // namespace ledrovo
