#pragma once

#include <QListView>

namespace ledrovo
{

// The stock list: cards of one height, with a free band under the last card that the floating button stands in,
// so the button never covers a card.
class InventoryItemListView : public QListView
{
    Q_OBJECT

public:
    explicit InventoryItemListView(QWidget* parent = nullptr);
};

} // namespace ledrovo
