/*
 * Shows and edits the invoice's type, dates and currency. The constructor builds the rows the
 * width and the invoice call for, and the pointers of rows left out stay null, which render relies
 * on. User choices go to the notifier, and render puts the resulting state back into the widgets.
 * The date pickers run as detached coroutines, so they hold the card by a guarded pointer.
 */
#include "presentation/screens/invoiceform/InvoiceInfoCard.h"

#include "gui/ui/Chips.h"
#include "gui/ui/DatePickerDialog.h"
#include "gui/ui/Icons.h"
#include "kit/ContentCard.h"
#include "kit/FormField.h"
#include "kit/HeadedCard.h"
#include "kit/ListTile.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/Formatters.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

QString dayText(const QDateTime& moment)
{
    return Formatters::date(moment.date(), QString::fromLatin1(Formatters::dayPattern));
}

} // namespace

InvoiceInfoCard::InvoiceInfoCard(InvoiceFormNotifier* form, bool isWide, QWidget* parent)
    : QWidget(parent)
    , _form(form)
{
    QList<QWidget*> rows;
    // The type can be chosen only for a new invoice; otherwise _typeChips stays null and render
    // skips it.
    if (_form->state().isNew()) {
        // The order matters: index 0 is sales and index 1 is purchase, here, in the handler below
        // and in render.
        const QStringList labels
            = isWide ? QStringList {tr("فاتورة بيع"), tr("فاتورة شراء")} : QStringList {tr("بيع"), tr("شراء")};
        _typeChips = new ChoiceChips(labels);
        _typeChips->setObjectName(QStringLiteral("invoiceTypeChips"));
        _typeChips->chip(0)->setObjectName(QStringLiteral("salesTypeChip"));
        _typeChips->chip(0)->setIcon(Icons::icon(IconName::TrendingUp));
        _typeChips->chip(1)->setObjectName(QStringLiteral("purchaseTypeChip"));
        _typeChips->chip(1)->setIcon(Icons::icon(IconName::TrendingDown));
        connect(_typeChips, &ChoiceChips::selectedIndexChanged, this, [this](int index) {
            _form->setInvoiceType(index == 0 ? QStringLiteral("sales") : QStringLiteral("purchase"));
        });
        if (isWide)
            rows.append(new QLabel(tr("نوع الفاتورة")));
        rows.append(_typeChips);
    }
    _invoiceDateTile = new ListTile(IconName::Calendar, tr("تاريخ الفاتورة"));
    _invoiceDateTile->setObjectName(QStringLiteral("invoiceDateTile"));
    connect(_invoiceDateTile, &ListTile::clicked, this, &InvoiceInfoCard::_pickInvoiceDate);
    rows.append(_invoiceDateTile);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (!isWide) {
        column->addWidget(contentCard(rows));
        // The narrow card ends here, leaving the due date and currency widgets null.
        return;
    }
    rows.append(_buildWideRows());
    column->addWidget(headedCard(IconName::Info, new QLabel(tr("معلومات الفاتورة")), rows));
}

QList<QWidget*> InvoiceInfoCard::_buildWideRows()
{
    _dueDateTile = new ListTile(IconName::Calendar, tr("تاريخ الاستحقاق"));
    _dueDateTile->setObjectName(QStringLiteral("dueDateTile"));
    _clearDueDateButton = new QToolButton;
    _clearDueDateButton->setObjectName(QStringLiteral("clearDueDateButton"));
    _clearDueDateButton->setIcon(Icons::icon(IconName::Close));
    _clearDueDateButton->setToolTip(tr("إزالة تاريخ الاستحقاق"));
    _dueDateTile->setTrailing(_clearDueDateButton);
    connect(_dueDateTile, &ListTile::clicked, this, &InvoiceInfoCard::_pickDueDate);
    connect(_clearDueDateButton, &QToolButton::clicked, this, [this] { _form->setDueDate(std::nullopt); });

    _currencyComboBox = new QComboBox;
    _currencyComboBox->setObjectName(QStringLiteral("currencyComboBox"));
    _showCurrencies();
    // The list can arrive or change after the card is built, so the box is filled again each time.
    connect(_form, &InvoiceFormNotifier::currenciesChanged, this, &InvoiceInfoCard::_showCurrencies);
    // The activated signal comes only from the user's choice, so filling the box or selecting from
    // render never writes a currency back to the notifier.
    connect(_currencyComboBox, &QComboBox::activated, this, [this](int index) {
        _form->setCurrency(_currencyComboBox->itemData(index).toString());
    });
    return {_dueDateTile, new FormField(QStringLiteral("currency"), tr("العملة"), _currencyComboBox)};
}

void InvoiceInfoCard::render(const InvoiceFormState& state)
{
    if (_typeChips)
        _typeChips->setSelectedIndex(state.isSales() ? 0 : 1);
    _invoiceDateTile->setSubtitle(dayText(state.invoiceDate));
    // The due date tile and its clear button are created together, so one check covers both.
    // Without a due date there is nothing to clear and the button is hidden.
    if (_dueDateTile) {
        _dueDateTile->setSubtitle(state.dueDate ? dayText(*state.dueDate) : tr("غير محدد"));
        _clearDueDateButton->setVisible(state.dueDate.has_value());
    }
    if (_currencyComboBox) {
        // findData gives -1 when the box lacks the state's currency; the list is then read again
        // from the notifier.
        const int index = _currencyComboBox->findData(state.currency);
        if (index >= 0)
            _currencyComboBox->setCurrentIndex(index);
        else
            _showCurrencies();
    }
}

void InvoiceInfoCard::_showCurrencies()
{
    _currencyComboBox->clear();
    for (const CurrencyChoice& choice : _form->currencies())
        _currencyComboBox->addItem(choice.label, choice.code);
    // Clearing the box lost the selection, so it is restored from the state. With the codes USD
    // and EUR and a state of EUR this selects index 1; a code not in the list gives -1, which
    // leaves the box with nothing selected.
    _currencyComboBox->setCurrentIndex(_currencyComboBox->findData(_form->state().currency));
}

// Offers days from the start of 2020 to 365 days from now. The values are read before the
// coroutine starts and passed as parameters, which its frame keeps while the dialog is open.
void InvoiceInfoCard::_pickInvoiceDate()
{
    QPointer<InvoiceInfoCard> self(this);
    const QDate initial = _form->state().invoiceDate.date();
    const QDate last = Clock::now().addDays(365).date();
    const auto run = [](QPointer<InvoiceInfoCard> card, QDate initialDay, QDate lastDay) -> QCoro::Task<> {
        const QDate first(2020, 1, 1);
        const std::optional<QDate> picked = co_await DatePickerDialog::pick(card, initialDay, first, lastDay);
        // Either the card has gone while the dialog was open or no day was picked; in both cases
        // the state stays as it was.
        if (card && picked)
            card->_form->setInvoiceDate(*picked);
    };
    startDetached(run(self, initial, last), QStringLiteral("InvoiceInfoCard::_pickInvoiceDate"));
}

// Lets the user pick a due date no earlier than the invoice date. Without one yet, the dialog
// starts 30 days after the invoice date: an invoice of 1 March suggests 31 March.
void InvoiceInfoCard::_pickDueDate()
{
    QPointer<InvoiceInfoCard> self(this);
    const InvoiceFormState& state = _form->state();
    const QDate first = state.invoiceDate.date();
    const QDate initial = state.dueDate ? state.dueDate->date() : first.addDays(30);
    const QDate last = Clock::now().addDays(365).date();
    // The picker moves an initial day outside its range to the nearest end.
    const auto run
        = [](QPointer<InvoiceInfoCard> card, QDate initialDay, QDate firstDay, QDate lastDay) -> QCoro::Task<> {
        const std::optional<QDate> picked = co_await DatePickerDialog::pick(card, initialDay, firstDay, lastDay);
        if (card && picked)
            card->_form->setDueDate(*picked);
    };
    // The upper end must not fall before the lower one. For an invoice dated 400 days ahead, the
    // limit of 365 days is too early, so the range becomes that single day and the suggestion at
    // 430 days is moved back to it.
    startDetached(run(self, initial, first, std::max(first, last)), QStringLiteral("InvoiceInfoCard::_pickDueDate"));
}

} // namespace ledrovo
