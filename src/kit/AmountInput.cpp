#include "kit/AmountInput.h"

#include "kit/TextField.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

namespace ledrovo
{

AmountInput::AmountInput(int decimals, QWidget* parent)
    : QLineEdit(parent)
    , _decimals(decimals)
{
    setLayoutDirection(Qt::LeftToRight);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setPlaceholderText(Formatters::fixed(0, decimals));
    TextField::holdLength(this, InputLimits::amountLength);
    connect(this, &QLineEdit::textEdited, this, [this] { emit amountChanged(amount()); });
    connect(this, &QLineEdit::editingFinished, this, &AmountInput::_showGrouped);
}

std::optional<double> AmountInput::amount() const
{
    // Held at the field's decimals, as it is shown once left and saved: "100.004" is 100.00.
    const std::optional<Money::Amount> typed = InputLimits::readTypedMoney(text(), _decimals);
    return typed ? std::optional<double>(typed->toDouble()) : std::nullopt;
}

void AmountInput::setAmount(std::optional<double> amount)
{
    setText(amount ? Formatters::grouped(*amount, _decimals) : QString());
    emit amountChanged(amount);
}

void AmountInput::setDecimals(int decimals)
{
    if (decimals == _decimals)
        return;
    _decimals = decimals;
    _showGrouped();
}

void AmountInput::_showGrouped()
{
    // Text that is not an amount stays as typed, so that the user can see and mend it.
    if (const std::optional<double> value = amount())
        setText(Formatters::grouped(*value, _decimals));
}

} // namespace ledrovo
