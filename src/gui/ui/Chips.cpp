/*
 * Builds the chips and the row in which one of them is chosen. The button group holds the row's
 * state: a chip's id there is its label's index, which selection, lookup and the change signal
 * share.
 */
#include "gui/ui/Chips.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace ledrovo
{

Chip::Chip(const QString& label, QWidget* parent)
    : QPushButton(label, parent)
{
    setCheckable(true);
    setProperty("chip", true);
    setCursor(Qt::PointingHandCursor);
}

ChoiceChips::ChoiceChips(const QStringList& labels, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    _group.setExclusive(true);
    for (int index = 0; index < labels.size(); ++index) {
        auto* chip = new Chip(labels.at(index), this);
        chip->setObjectName(QStringLiteral("choiceChip%1").arg(index));
        _group.addButton(chip, index);
        layout->addWidget(chip);
    }
    layout->addStretch();
    if (!labels.isEmpty())
        _group.button(0)->setChecked(true);
    connect(&_group, &QButtonGroup::idClicked, this, &ChoiceChips::selectedIndexChanged);
}

int ChoiceChips::selectedIndex() const
{
    // -1 when the row was built without labels.
    return _group.checkedId();
}

void ChoiceChips::setSelectedIndex(int index)
{
    // An index without a chip leaves the selection as it is.
    if (QAbstractButton* button = _group.button(index)) {
        const QSignalBlocker blocker(&_group);
        button->setChecked(true);
    }
}

Chip* ChoiceChips::chip(int index) const
{
    // Only Chip objects enter the group, so the cast holds.
    return static_cast<Chip*>(_group.button(index));
}

} // namespace ledrovo
