/*
 * Builds the card for one entry line and keeps it in step with the form's state in both
 * directions. The constructor creates the inputs and forwards their edit signals as the card's
 * own. showLine writes a TransactionFormLine back into the same inputs without raising those
 * signals, so state and widgets do not chase each other. An accounts error set through
 * setAccountsError is held in the card, and later showLine calls keep it in front of the line's
 * own account error.
 */
#include "presentation/screens/transactions/TransactionLineCard.h"

#include "data/database/tables/TextLimits.h"
#include "data/database/tables/TransactionLines.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"
#include "kit/AmountInput.h"
#include "kit/ContentCard.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/RecordPicker.h"
#include "kit/TextField.h"
#include "platform/text/Formatters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// Compares the parsed amounts and not just the strings: with 12.5 in the field and 12.50 in the
// state, the field is left alone.
void showText(QLineEdit* edit, const QString& text)
{
    // Only a change of the amount is written back: typing keeps its cursor, and the field may show the amount
    // grouped once the user leaves it.
    if (edit->text() == text || Formatters::parseTypedAmount(edit->text()) == Formatters::parseTypedAmount(text))
        return;
    // Reached only when the amounts differ, because setText moves the cursor to the end of the
    // field.
    edit->setText(text);
}

} // namespace

// The number is fixed at construction: it goes into the heading and the object names, and showLine
// does not change it. A card used for another position would keep its old number.
TransactionLineCard::TransactionLineCard(int number, QAbstractItemModel* accounts, int accountIdRole, QWidget* parent)
    : QWidget(parent)
{
    const QString suffix = QString::number(number);
    _headingLabel = new QLabel(tr("سطر ") + suffix);
    setTextStyle(_headingLabel, TextStyle::TitleMedium);
    _removeButton = new QToolButton;
    _removeButton->setObjectName(QStringLiteral("removeLineButton") + suffix);
    _removeButton->setIcon(
        Icons::icon(IconName::Delete, IconStyle::Outlined, AppTheme::current().tone(Tone::Danger).foreground));
    _removeButton->setToolTip(tr("حذف السطر"));
    auto* heading = new QWidget;
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->addWidget(_headingLabel);
    headingRow->addStretch();
    headingRow->addWidget(_removeButton);

    _accountPicker = new RecordPicker(accounts, accountIdRole);
    _accountPicker->setObjectName(QStringLiteral("accountPicker") + suffix);
    _accountField = new FormField(QStringLiteral("account") + suffix, tr("الحساب"), _accountPicker);

    _debitInput = new AmountInput(2);
    _debitInput->setObjectName(QStringLiteral("debitLineEdit") + suffix);
    _debitField = new FormField(QStringLiteral("debit") + suffix, tr("مدين"), _debitInput);
    _creditInput = new AmountInput(2);
    _creditInput->setObjectName(QStringLiteral("creditLineEdit") + suffix);
    _creditField = new FormField(QStringLiteral("credit") + suffix, tr("دائن"), _creditInput);
    auto* amounts = new QWidget;
    auto* amountsRow = new QHBoxLayout(amounts);
    amountsRow->setContentsMargins(0, 0, 0, 0);
    amountsRow->setSpacing(ThemeData::Spacing::medium);
    amountsRow->addWidget(_debitField, 1);
    amountsRow->addWidget(_creditField, 1);

    _descriptionEdit = boundedLineEdit(QStringLiteral("lineDescriptionLineEdit") + suffix,
                                       textLimit<TransactionLine>("description"));
    auto* descriptionField
        = new FormField(QStringLiteral("lineDescription") + suffix, tr("البيان (اختياري)"), _descriptionEdit);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(contentCard({heading, _accountField, amounts, descriptionField}));

    connect(_removeButton, &QToolButton::clicked, this, &TransactionLineCard::removeRequested);
    connect(_accountPicker, &RecordPicker::selectedIdChanged, this, &TransactionLineCard::accountChosen);
    // textEdited fires for the user's typing and not for setText, so showLine can fill these three
    // edits without blocking their signals; the picker is the one input it blocks.
    connect(_debitInput, &QLineEdit::textEdited, this, &TransactionLineCard::debitEdited);
    connect(_creditInput, &QLineEdit::textEdited, this, &TransactionLineCard::creditEdited);
    connect(_descriptionEdit, &QLineEdit::textEdited, this, &TransactionLineCard::descriptionEdited);
}

void TransactionLineCard::showLine(const TransactionFormLine& line, bool canRemove)
{
    _removeButton->setVisible(canRemove);
    // What the state says is shown without being reported back as an edit.
    const QSignalBlocker pickerBlocker(_accountPicker);
    // No account in the state clears the choice; an id that is already selected is not set again.
    if (!line.accountId)
        _accountPicker->setCurrentIndex(-1);
    else if (_accountPicker->selectedId() != line.accountId)
        _accountPicker->setSelectedId(line.accountId);
    showText(_debitInput, line.debitText);
    showText(_creditInput, line.creditText);
    if (_descriptionEdit->text() != line.description)
        _descriptionEdit->setText(line.description);
    // A line carries a debit or a credit, never both.
    _debitInput->setEnabled(line.credit == 0.0);
    // With a debit of 250 the credit input is disabled and the debit input stays open; with 0 on
    // both sides either can be filled. Once the filled side is back at 0, the next showLine opens
    // the other.
    _creditInput->setEnabled(line.debit == 0.0);
    // A failure to read the accounts outranks the line's own error, since no account can be picked
    // until it is gone.
    _accountField->setError(_accountsError ? _accountsError : line.accountError);
    _debitField->setError(line.debitError);
    _creditField->setError(line.creditError);
}

void TransactionLineCard::setAccountsError(const std::optional<QString>& message)
{
    // Kept because showLine sets the same field's error on each call and would otherwise wipe the
    // message. An empty optional enables the picker again.
    _accountsError = message;
    _accountPicker->setEnabled(!message);
    _accountField->setError(message);
}

} // namespace ledrovo
