#pragma once

// A line of the quick invoice, asked in a dialog of its own: an optional stock item (read a page at a time and
// searched in the book as the user types; a chosen one fills the description and the price, which stay
// editable), the description, the quantity and the price.

#include "data/repositories/InventoryItemWithCategory.h"
#include "kit/RecordPicker.h"
#include "providers/invoices/QuickInvoiceDraft.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <memory>
#include <optional>

class QWidget;

namespace ledrovo
{
class ProviderContainer;
} // namespace ledrovo

namespace ledrovo::QuickInvoiceLine
{

// The stock items read lately for a line's choice, by id.
using ShownItems = std::shared_ptr<QHash<QString, InventoryItem>>;

// The tenant's stock items, a page at a time; each one read is kept among the items shown lately.
PickerPageLoader stockItemPages(ProviderContainer& container, ShownItems shown);
// Object names: invoiceLineDialog, lineItemComboBox, lineDescription…, lineQuantity…, linePrice…,
// invoiceLineAddButton. Completes with the line it accepted, none when it was closed.
QCoro::Task<std::optional<QuickInvoiceDraft::Line>> ask(QWidget* parent, PickerPageLoader itemPages, ShownItems shown);

} // namespace ledrovo::QuickInvoiceLine
