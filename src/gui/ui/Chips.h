#pragma once

#include <QButtonGroup>
#include <QPushButton>
#include <QWidget>

namespace ledrovo
{

// Chips: small rounded toggle buttons for filters and choices. The theme styles every button whose "chip"
// property is true, and its checked state.
//
//     auto* chip = new Chip(QStringLiteral("مسودة"), this);           // a filter chip, toggles on its own
//     auto* types = new ChoiceChips({QStringLiteral("الكل"), QStringLiteral("عملاء")}, this);
//     connect(types, &ChoiceChips::selectedIndexChanged, this, &Screen::filterByType);
class Chip : public QPushButton
{
    Q_OBJECT

public:
    explicit Chip(const QString& label, QWidget* parent = nullptr);
};

// A row of chips of which exactly one is selected.
class ChoiceChips : public QWidget
{
    Q_OBJECT

public:
    explicit ChoiceChips(const QStringList& labels, QWidget* parent = nullptr);

    int selectedIndex() const;
    // Selects without emitting selectedIndexChanged (for restoring state).
    void setSelectedIndex(int index);
    Chip* chip(int index) const;

signals:
    void selectedIndexChanged(int index);

private:
    QButtonGroup _group;
};

} // namespace ledrovo
