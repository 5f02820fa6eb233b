#pragma once

#include "kit/TextCellDelegate.h"

namespace ledrovo
{

// Draws an amount cell: the formatted text laid out left to right inside a right-to-left table, so that a
// negative amount reads "-1,250.00" and not "1,250.00-", placed on the side the column's alignment names. Drawn as
// the other text cells are, its shaped lines kept alike.
class MoneyDelegate : public TextCellDelegate
{
    Q_OBJECT

public:
    explicit MoneyDelegate(QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace ledrovo
