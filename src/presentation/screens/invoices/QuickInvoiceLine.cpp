/*
 * Asks for one invoice line in a small dialog and supplies the pages of stock items its picker
 * shows. The loader puts the rows it reads into a shared hash, where ask finds the chosen item and
 * fills the description and the price without another read. On accepting,
 * QuickInvoiceDraft::readLine turns the typed texts into a line or into errors for the fields. The
 * hash given to ask must be the one its loader fills, or choosing an item fills nothing.
 */
#include "presentation/screens/invoices/QuickInvoiceLine.h"

#include "kit/FormField.h"
#include "kit/KitDialog.h"
#include "kit/TextField.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/invoices/QuickInvoiceDialog.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace ledrovo::QuickInvoiceLine
{

namespace
{

// The functions here belong to no class with a tr() of its own, so their texts are looked up in
// the translation context of QuickInvoiceDialog.
QString quickInvoiceLineText(const char* text)
{
    return QuickInvoiceDialog::tr(text);
}

// How many stock items read lately a line's choice keeps, to fill the line of the one chosen.
constexpr qsizetype shownItemsBound = 1000;

// Used for the picker's rows and for the description filled from a choice, so both show the same
// name.
QString itemName(const InventoryItem& item)
{
    return item.nameAr.value_or(item.name);
}

} // namespace

// The tenant and the reader are read once, here, and captured by value. A loader already made
// keeps its tenant even if the current one changes later.
PickerPageLoader stockItemPages(ProviderContainer& container, ShownItems shown)
{
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    std::shared_ptr<StockListReader> reader = container.read(stockListReaderProvider);
    return [reader, tenantId, shown](QString search, qint64 offset, int count) {
        const StockListQuery query {.tenantId = tenantId.value_or(QString()), .search = std::move(search)};
        // Without a tenant the page is asked for zero rows.
        return choicesOf(reader->page(query, offset, tenantId ? count : 0),
                         [shown](const InventoryItemWithCategory& row) {
                             // At the bound the hash is emptied whole: with 1000 items kept, the
                             // next row read leaves just itself. An item dropped this way fills
                             // nothing when chosen until a page brings it in again.
                             if (shown->size() >= shownItemsBound)
                                 shown->clear();
                             // Keyed by id, so reading an item again replaces its older copy.
                             shown->insert(row.item.id, row.item);
                             return PickerItem {row.item.id, itemName(row.item), row.item.sku};
                         });
    };
}

QCoro::Task<std::optional<QuickInvoiceDraft::Line>> ask(QWidget* parent, PickerPageLoader itemPages, ShownItems shown)
{
    auto* dialog = new KitDialog(
        QStringLiteral("invoiceLineDialog"), quickInvoiceLineText("إضافة بند"), std::nullopt, Tone::Normal, parent);
    // The stock items are read a page at a time, and searched in the book as the user types.
    auto* itemBox = new RecordPicker(itemPages, QString());
    itemBox->setObjectName(QStringLiteral("lineItemComboBox"));
    itemBox->setPlaceholderText(quickInvoiceLineText("اختر صنف (اختياري)"));
    itemBox->lineEdit()->setPlaceholderText(quickInvoiceLineText("اختر صنف (اختياري)"));
    dialog->addContent(new FormField(QStringLiteral("lineItem"), quickInvoiceLineText("اختر صنف (اختياري)"), itemBox));
    auto* description = new TextField({QStringLiteral("lineDescription"), quickInvoiceLineText("الوصف *")});
    auto* quantity = new TextField(
        {QStringLiteral("lineQuantity"), quickInvoiceLineText("الكمية"), {}, {}, TextField::Script::Latin});
    quantity->setText(QStringLiteral("1"));
    // The hint picks a suitable on-screen keyboard but does not check the text; readLine does that
    // on accepting.
    quantity->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* price = new TextField(
        {QStringLiteral("linePrice"), quickInvoiceLineText("السعر *"), {}, {}, TextField::Script::Latin});
    price->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* amounts = new QWidget;
    auto* amountsLayout = new QHBoxLayout(amounts);
    amountsLayout->setContentsMargins(0, 0, 0, 0);
    amountsLayout->addWidget(quantity);
    amountsLayout->addWidget(price);
    dialog->addContent(description);
    dialog->addContent(amounts);
    dialog->addButton(
        QStringLiteral("invoiceLineCancelButton"), quickInvoiceLineText("إلغاء"), KitDialog::ButtonRole::Cancel);
    dialog->addButton(
        QStringLiteral("invoiceLineAddButton"), quickInvoiceLineText("إضافة"), KitDialog::ButtonRole::Accept);

    // A chosen item fills the description and the price; both stay editable and the item stays chosen.
    QObject::connect(itemBox,
                     &RecordPicker::selectedIdChanged,
                     dialog,
                     [shown, description, price](const std::optional<QString>& id) {
                         // A cleared choice and an id missing from the hash both end here, leaving
                         // the fields as they are.
                         const auto found = id ? shown->constFind(*id) : shown->cend();
                         if (found == shown->cend())
                             return;
                         // Replaces what the user had typed in the two fields.
                         description->setText(itemName(*found));
                         price->setText(Formatters::shortest(found->sellingPrice));
                     });
    // Shared between the accept check, which fills it, and this coroutine, which reads it after
    // the dialog has answered.
    auto accepted = std::make_shared<std::optional<QuickInvoiceDraft::Line>>();
    dialog->setAcceptCheck([accepted, itemBox, description, quantity, price] {
        const std::optional<QString> itemId = itemBox->selectedId();
        const QuickInvoiceDraft::TypedLine typed
            = QuickInvoiceDraft::readLine(itemId, description->text(), quantity->text(), price->text());
        // The three errors are set at each attempt, not just for the fields that failed, so a
        // message from an earlier attempt does not stay beside a corrected field.
        description->setError(typed.descriptionError);
        quantity->setError(typed.quantityError);
        price->setError(typed.priceError);
        *accepted = typed.line;
        // Without a line the check fails and the dialog stays open for correction.
        return typed.line.has_value();
    });
    const bool isAccepted = co_await dialog->answer();
    if (!isAccepted)
        co_return std::nullopt;
    // Holds a line here, because the check passes only when readLine gave one.
    co_return *accepted;
}

} // namespace ledrovo::QuickInvoiceLine
