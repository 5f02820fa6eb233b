#pragma once

#include <QLineEdit>

#include <optional>

namespace ledrovo
{

// A line edit for an amount. It reads what the user types through the one formatter module (Western or
// Arabic-Indic digits, "," between groups of three) and, once the user leaves it, shows the amount again with
// its decimals and grouping ("1,234.50"). Digits run left to right inside the field.
//
//     auto* amount = new AmountInput(2);
//     amount->setObjectName(QStringLiteral("amountLineEdit"));
//     const std::optional<double> value = amount->amount();   // at the field's decimals; nullopt if not a number
class AmountInput : public QLineEdit
{
    Q_OBJECT

public:
    explicit AmountInput(int decimals = 2, QWidget* parent = nullptr);

    std::optional<double> amount() const;
    // Shows the amount grouped with the field's decimals; nullopt empties the field.
    void setAmount(std::optional<double> amount);
    int decimals() const { return _decimals; }
    // Reads and shows with these decimals from now on; what the field holds is shown again with them.
    void setDecimals(int decimals);

signals:
    // After every edit; nullopt while the text is empty or not an amount.
    void amountChanged(std::optional<double> amount);

private:
    void _showGrouped();

    int _decimals;
};

} // namespace ledrovo
