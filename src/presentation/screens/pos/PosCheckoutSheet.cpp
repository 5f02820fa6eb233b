/*
 * Takes the payment for a sale: it shows the amount due, lets the cashier choose a method and
 * enter the cash received, and runs the sale. Amounts come from the cart snapshot given at
 * construction, while the choices are written back to the cart provider, from which the sale is
 * processed. A change of method or of received text ends in _refresh, which recomputes the change,
 * what is visible and whether the button is enabled. _completeSale may outlive the sheet, so after
 * its wait it touches the sheet only through a checked QPointer.
 */
#include "presentation/screens/pos/PosCheckoutSheet.h"

#include "data/errors/ErrorMessages.h"
#include "gui/ui/Chips.h"
#include "kit/BusyButton.h"
#include "kit/KitWidgets.h"
#include "kit/TextField.h"
#include "platform/money/BookCurrency.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "presentation/screens/pos/PosCartParts.h"
#include "providers/pos/PosCheckout.h"
#include "providers/pos/PosProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace ledrovo
{

namespace
{

// The two lists are matched by position, and the chip index is used to look up both. A new method
// needs its icon at the same place, or at() goes out of range.
const QStringList methods {PaymentMethod::cash, PaymentMethod::card, PaymentMethod::bankak, PaymentMethod::credit};
const QList<IconName> methodIcons {
    IconName::Wallet, IconName::AccountBalance, IconName::Smartphone, IconName::Calendar};

} // namespace

// The parts are built from top to bottom, and _refresh comes last because it uses the cash part,
// the change label and box, and the complete button, which must all exist by then.
PosCheckoutSheet::PosCheckoutSheet(ProviderContainer& container,
                                   const PosCartState& snapshot,
                                   std::function<void(const PosSaleResult&)> onCompleted,
                                   QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _snapshot(snapshot)
    , _onCompleted(std::move(onCompleted))
    , _paymentMethod(snapshot.paymentMethod)
{
    setObjectName(QStringLiteral("checkoutSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(ThemeData::Spacing::medium);

    _addHeading(layout);
    _addMethodChoice(layout);
    layout->addWidget(_buildCashPart());

    _completeButton = new BusyButton(tr("إتمام البيع"), IconName::Check);
    _completeButton->setObjectName(QStringLiteral("completeSaleButton"));
    _completeButton->setBusyText(tr("جاري المعالجة..."));
    _completeButton->setMinimumHeight(56);
    connect(_completeButton, &QPushButton::clicked, this, [this] {
        // A click handler cannot wait for a coroutine, so the task is handed over to run on its
        // own, with a name to identify it.
        startDetached(_completeSale(), QStringLiteral("PosCheckoutSheet::_completeSale"));
    });
    layout->addWidget(_completeButton);
    layout->addStretch();
    _refresh();
}

// The amount due is written once and does not follow later changes of the cart, in line with the
// snapshot that the checks use.
void PosCheckoutSheet::_addHeading(QVBoxLayout* layout)
{
    auto* title = new QLabel(tr("إتمام الدفع"));
    setTextStyle(title, TextStyle::TitleLarge);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* dueLabel = new QLabel(tr("المبلغ المطلوب"));
    dueLabel->setAlignment(Qt::AlignCenter);
    auto* dueAmount = new QLabel(PosCartParts::withCurrency(_snapshot.grandTotal()));
    dueAmount->setObjectName(QStringLiteral("amountDueLabel"));
    dueAmount->setAlignment(Qt::AlignCenter);
    setTextStyle(dueAmount, TextStyle::HeadlineLarge);
    layout->addWidget(card({dueLabel, dueAmount}));
}

void PosCheckoutSheet::_addMethodChoice(QVBoxLayout* layout)
{
    auto* methodTitle = new QLabel(tr("طريقة الدفع"));
    setTextStyle(methodTitle, TextStyle::SectionHeader);
    layout->addWidget(methodTitle);
    QStringList labels;
    // The labels are in the order of `methods`, so a chip's index leads straight back to the
    // method's code.
    for (const QString& method : methods)
        labels << PaymentMethod::label(method);
    _methodChips = new ChoiceChips(labels);
    _methodChips->setObjectName(QStringLiteral("paymentMethodChips"));
    for (int index = 0; index < methods.size(); ++index) {
        _methodChips->chip(index)->setObjectName(methods.at(index) + QStringLiteral("MethodChip"));
        _methodChips->chip(index)->setIcon(Icons::icon(methodIcons.at(index)));
    }
    // A method not in the list gives -1, raised to 0 for the first chip. It must come before the
    // connect: a selection reported now would call _refresh through _setPaymentMethod while the
    // cash part and the button do not exist yet.
    _methodChips->setSelectedIndex(std::max<qsizetype>(0, methods.indexOf(_paymentMethod)));
    connect(_methodChips, &ChoiceChips::selectedIndexChanged, this, [this](int index) {
        _setPaymentMethod(methods.at(index));
    });
    layout->addWidget(_methodChips);
}

// Fills in _cashPart, _receivedEdit, _changeLabel and _changeBox, which _refresh relies on. The
// whole part is one widget so that it can be hidden in one go for the other payment methods.
QWidget* PosCheckoutSheet::_buildCashPart()
{
    _cashPart = new QWidget;
    auto* cashLayout = new QVBoxLayout(_cashPart);
    cashLayout->setContentsMargins(0, 0, 0, 0);
    auto* receivedTitle = new QLabel(tr("المبلغ المستلم"));
    setTextStyle(receivedTitle, TextStyle::SectionHeader);
    cashLayout->addWidget(receivedTitle);
    auto* receivedRow = new QHBoxLayout;
    _receivedEdit
        = boundedLineEdit(QStringLiteral("amountReceivedLineEdit"), InputLimits::amountLength, tr("المبلغ المستلم"));
    // Set before textChanged is connected, because _refresh would otherwise run with no change
    // label yet. The field starts from the sale's total, written with the snapshot's decimals.
    _receivedEdit->setText(PosCheckout::initialReceivedText(_snapshot.grandTotal(), _snapshot.decimals));
    _receivedEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    receivedRow->addWidget(_receivedEdit, 1);
    receivedRow->addWidget(new QLabel(Formatters::currencyLabel(QString(BookCurrency::defaultCode))));
    cashLayout->addLayout(receivedRow);
    connect(_receivedEdit, &QLineEdit::textChanged, this, [this] { _refresh(); });
    auto* quickRow = new QHBoxLayout;
    // The first chip is the exact total, followed by three round sums. The chip's text has no
    // decimals, but a press fills the field from the full amount with the snapshot's decimals.
    for (const double amount : {_snapshot.grandTotal(), 1000.0, 5000.0, 10000.0}) {
        auto* chip = new Chip(Formatters::fixed(amount, 0));
        // The chip acts as a plain button. It should not stay pressed, since the field may be
        // edited by hand afterwards.
        chip->setCheckable(false);
        chip->setObjectName(QStringLiteral("quickAmount") + Formatters::fixed(amount, 0) + QStringLiteral("Chip"));
        connect(chip, &QPushButton::clicked, this, [this, amount] {
            // Setting the text fires textChanged, which runs _refresh, so the change and the
            // button need no separate update.
            _receivedEdit->setText(PosCheckout::initialReceivedText(amount, _snapshot.decimals));
        });
        quickRow->addWidget(chip);
    }
    quickRow->addStretch();
    cashLayout->addLayout(quickRow);
    auto* changeTitle = new QLabel(tr("الباقي"));
    _changeLabel = new QLabel;
    _changeLabel->setObjectName(QStringLiteral("changeLabel"));
    setTextStyle(_changeLabel, TextStyle::TitleMedium);
    Tones::apply(_changeLabel, Tone::Success);
    auto* changeRow = new QWidget;
    auto* changeRowLayout = new QHBoxLayout(changeRow);
    changeRowLayout->addWidget(changeTitle);
    changeRowLayout->addStretch();
    changeRowLayout->addWidget(_changeLabel);
    _changeBox = card({changeRow}, Tone::Success);
    _changeBox->setObjectName(QStringLiteral("changeBox"));
    cashLayout->addWidget(_changeBox);
    return _cashPart;
}

// Worked out afresh from the field on each call, so no stored amount can go stale. Passing
// _isProcessing makes the answer depend on a sale already running here. It serves both to enable
// the button and to guard _completeSale.
bool PosCheckoutSheet::canComplete() const
{
    return PosCheckout::canComplete(_paymentMethod,
                                    PosCheckout::receivedAmount(_receivedEdit->text(), _snapshot.decimals),
                                    _snapshot.grandTotal(),
                                    _snapshot.decimals,
                                    _isProcessing);
}

void PosCheckoutSheet::_setPaymentMethod(const QString& method)
{
    _paymentMethod = method;
    // Written to the cart at once, not just on completion, so the choice stays there if the sheet
    // is closed without a sale.
    _container.notifier(posCartProvider).setPaymentMethod(method);
    _refresh();
}

// The one place where the sheet's look is derived from _paymentMethod, the received text and
// _isProcessing. Call it after changing any of them.
void PosCheckoutSheet::_refresh()
{
    const bool isCash = _paymentMethod == PaymentMethod::cash;
    _cashPart->setVisible(isCash);
    const double change = PosCheckout::change(PosCheckout::receivedAmount(_receivedEdit->text(), _snapshot.decimals),
                                              _snapshot.grandTotal(),
                                              _snapshot.decimals);
    _changeLabel->setText(PosCartParts::withCurrency(change));
    // With exact cash, or too little, there is nothing to give back and the box is hidden.
    _changeBox->setVisible(change > 0);
    _completeButton->setBusy(_isProcessing);
    _completeButton->setEnabled(canComplete());
}

// Stores the payment in the cart, waits for the sale and reports the outcome. The callback gets
// successes and failures alike, so it must check `success`; it is not called when the press made
// no sale.
QCoro::Task<> PosCheckoutSheet::_completeSale()
{
    // Checked again here, since the button's state is only as fresh as the last _refresh.
    if (!canComplete())
        co_return;
    // Set before the first wait, so a second press during the sale stops at the check above.
    _isProcessing = true;
    _refresh();
    // The field is read before the wait, while the sheet surely still exists.
    const double received = PosCheckout::receivedAmount(_receivedEdit->text(), _snapshot.decimals);
    PosCartNotifier& cart = _container.notifier(posCartProvider);
    cart.setPaymentMethod(_paymentMethod);
    // The cart must hold the method and the amount before PosSale::process, which is given the
    // container and not these values.
    cart.setAmountReceived(PosCheckout::amountReceivedFor(_paymentMethod, received, _snapshot.grandTotal()));

    // A QPointer turns null when the sheet is destroyed, for example if it is closed during the
    // sale. From the wait on, members may be used only after checking it.
    const QPointer<PosCheckoutSheet> self(this);
    // Copied: the sheet may be gone when the sale ends.
    const std::function<void(const PosSaleResult&)> onCompleted = _onCompleted;
    // Declared outside the try so that a finished sale and a thrown error share the same ending
    // below.
    PosSaleResult result;
    try {
        const std::optional<PosSaleResult> sale = co_await PosSale::process(_container);
        // None: another sale was running, and this press made none.
        if (!sale) {
            if (self) {
                _isProcessing = false;
                _refresh();
            }
            co_return;
        }
        result = *sale;
    } catch (const std::exception& error) {
        // An exception becomes an ordinary failed result with a message, so the callback has a
        // single form of failure to handle and the busy state is still lifted below.
        result = PosSaleResult {.success = false,
                                .invoiceNumber = std::nullopt,
                                .errorMessage = ErrorMessages::report(QStringLiteral("Checkout failed"), error)};
    }
    // The button is released before the callback runs, because the callback may close the sheet.
    if (self) {
        _isProcessing = false;
        _refresh();
    }
    if (onCompleted)
        onCompleted(result);
}

} // namespace ledrovo
