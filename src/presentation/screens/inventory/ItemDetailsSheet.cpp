/*
 * Builds the details of one stock item from a copy held by the sheet, and records stock movements
 * for it. The static show() creates the sheet, fixes its height and hands it to a BottomSheet.
 * Each movement button starts a detached coroutine that opens a dialog; the dialog's accept check
 * validates the input and starts the write. Only a recorded write closes the dialog and then the
 * sheet. The write can outlast both widgets, so it works on copies and guarded pointers. Labels
 * are collected while the sheet is built, so that they can be realigned together when the layout
 * direction changes.
 */
#include "presentation/screens/inventory/ItemDetailsSheet.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/KitDialog.h"
#include "kit/KitWidgets.h"
#include "kit/TextField.h"
#include "kit/WriteAction.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "providers/inventory/InventoryForms.h"
#include "providers/inventory/InventoryList.h"
#include "providers/inventory/InventoryProviders.h"
#include "providers/inventory/StockWrites.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

constexpr int detailLabelWidth = 120;

// The sheet opens at 60 % of the window's height, never under 40 % nor over 90 %.
int sheetHeight(const QWidget* window)
{
    // For a window 800 high the bounds are 320 and 720 and the height is 480; integer division
    // drops any fraction.
    const int height = window->height();
    return qBound(height * 40 / 100, height * 60 / 100, height * 90 / 100);
}

} // namespace

ItemDetailsSheet::ItemDetailsSheet(ProviderContainer& container, InventoryItemWithCategory item, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _item(std::move(item))
{
    setObjectName(QStringLiteral("itemDetailsSheet"));
    // Read from the member, because the constructor's parameter has already been moved from.
    const InventoryItem& stock = _item.item;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(InventoryList::itemName(stock));
    title->setObjectName(QStringLiteral("itemTitleLabel"));
    setTextStyle(title, TextStyle::TitleLarge);
    title->setWordWrap(true);
    column->addWidget(title);
    _sideAlignedLabels.append(title);
    // The plain name gets a line of its own only when nameAr is set.
    if (stock.nameAr) {
        auto* otherName = new QLabel(stock.name);
        otherName->setObjectName(QStringLiteral("itemOtherNameLabel"));
        setTextStyle(otherName, TextStyle::Body);
        Tones::setStyleProperty(otherName, "textColor", QStringLiteral("dimmed"));
        column->addWidget(otherName);
        _sideAlignedLabels.append(otherName);
    }
    column->addWidget(divider());

    column->addLayout(_buildDetails());

    QHBoxLayout* buttons = _buildMovementButtons();
    column->addSpacing(ThemeData::Spacing::large);
    column->addLayout(buttons);
    column->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollingPage(content));
    // Comes last because it walks _sideAlignedLabels, which the title and _buildDetails() fill; a
    // label added later would keep its default alignment until the next direction change.
    _alignDetails();
}

void ItemDetailsSheet::changeEvent(QEvent* event)
{
    // show() builds the sheet without a parent, so its direction can still change once it is
    // placed in a window; the alignment worked out in the constructor must then be redone.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        _alignDetails();
}

// The item's particulars, a caption and its value a row each.
QGridLayout* ItemDetailsSheet::_buildDetails()
{
    const InventoryItem& stock = _item.item;
    auto* rows = new QGridLayout;
    rows->setColumnMinimumWidth(0, detailLabelWidth);
    rows->setColumnStretch(1, 1);
    rows->setVerticalSpacing(ThemeData::Spacing::small);
    const auto detail = [this, rows](const QString& name, const QString& label, const QString& value) {
        // Taken before either label is added, so both land in the same new row, and the rows
        // follow the order of the calls below. An empty grid already reports one row, so the first
        // pair goes to row 1.
        const int row = rows->rowCount();
        auto* labelText = new QLabel(label);
        labelText->setObjectName(name + QStringLiteral("CaptionLabel"));
        labelText->setFixedWidth(detailLabelWidth);
        Tones::setStyleProperty(labelText, "textColor", QStringLiteral("dimmed"));
        auto* valueText = new QLabel(value);
        valueText->setObjectName(name + QStringLiteral("ValueLabel"));
        valueText->setWordWrap(true);
        valueText->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont medium = valueText->font();
        medium.setWeight(QFont::Medium);
        valueText->setFont(medium);
        rows->addWidget(labelText, row, 0);
        rows->addWidget(valueText, row, 1);
        // The alignment is not set here, since it depends on the direction; _alignDetails() sets
        // it for every label in the list.
        _sideAlignedLabels.append(labelText);
        _sideAlignedLabels.append(valueText);
    };
    detail(QStringLiteral("sku"), tr("رمز الصنف"), stock.sku);
    detail(QStringLiteral("category"),
           tr("الفئة"),
           _item.category ? InventoryList::categoryName(*_item.category) : tr("غير مصنف"));
    detail(QStringLiteral("quantity"), tr("الكمية"), InventoryList::quantityText(stock));
    detail(QStringLiteral("unitCost"),
           tr("سعر التكلفة"),
           InventoryList::moneyText(stock.unitCost, stock.currency, _item.decimals));
    detail(QStringLiteral("sellingPrice"),
           tr("سعر البيع"),
           InventoryList::moneyText(stock.sellingPrice, stock.currency, _item.decimals));
    // An item without a reorder level shows 0 here, whereas a missing barcode or description
    // leaves its row out.
    detail(QStringLiteral("reorderLevel"),
           tr("حد إعادة الطلب"),
           InventoryList::plainNumberText(stock.reorderLevel.value_or(0.0)));
    if (stock.barcode)
        detail(QStringLiteral("barcode"), tr("الباركود"), *stock.barcode);
    if (stock.description)
        detail(QStringLiteral("description"), tr("الوصف"), *stock.description);
    return rows;
}

// Adding stock and taking it out, side by side.
QHBoxLayout* ItemDetailsSheet::_buildMovementButtons()
{
    const ThemeData& theme = AppTheme::current();
    auto* stockIn
        = new QPushButton(Icons::icon(IconName::Add, IconStyle::Outlined, theme.success.foreground), tr("إضافة مخزون"));
    stockIn->setObjectName(QStringLiteral("stockInButton"));
    stockIn->setProperty("variant", QStringLiteral("outlined"));
    auto* stockOut = new QPushButton(Icons::icon(IconName::ArrowDownward, IconStyle::Outlined, theme.danger.foreground),
                                     tr("سحب مخزون"));
    stockOut->setObjectName(QStringLiteral("stockOutButton"));
    stockOut->setProperty("variant", QStringLiteral("outlined"));
    // The slot cannot await the dialog's coroutine, so it starts it detached. With the sheet as
    // context, the connection ends when the sheet is destroyed.
    connect(stockIn, &QPushButton::clicked, this, [this] {
        startDetached(showStockMovementDialog(movementtype::in),
                      QStringLiteral("ItemDetailsSheet::showStockMovementDialog"));
    });
    connect(stockOut, &QPushButton::clicked, this, [this] {
        startDetached(showStockMovementDialog(movementtype::out),
                      QStringLiteral("ItemDetailsSheet::showStockMovementDialog"));
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stockIn, 1);
    buttons->addWidget(stockOut, 1);
    return buttons;
}

void ItemDetailsSheet::_alignDetails()
{
    // Labels and values keep to the reading side whatever their script: "RC-1" and "12.0 piece" would otherwise
    // go to the far side of a right-to-left sheet, and read from their own direction ("12.0 piece", not
    // "piece 12.0").
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // Without AlignAbsolute, Qt mirrors left and right in a right-to-left widget: the AlignRight
    // chosen for such a sheet would put the text on the left.
    for (QLabel* label : std::as_const(_sideAlignedLabels))
        label->setAlignment(Qt::AlignAbsolute | side | Qt::AlignVCenter);
}

void ItemDetailsSheet::show(ProviderContainer& container, QWidget* anchor, InventoryItemWithCategory item)
{
    // Built without a parent, then passed to the BottomSheet below. The anchor must not be null:
    // its window gives both the height and the place to show the sheet.
    auto* sheet = new ItemDetailsSheet(container, std::move(item));
    sheet->setFixedHeight(sheetHeight(anchor->window()));
    // Not awaited: nothing follows its closing, and a sheet that goes with its window is never closed.
    new BottomSheet(anchor->window(), sheet);
}

// The movement type is taken by value, so the coroutine keeps its own copy while it is suspended.
// Any value other than movementtype::in gets the stock-out texts, but is passed on to the movement
// unchanged.
QCoro::Task<> ItemDetailsSheet::showStockMovementDialog(QString movementType)
{
    const bool isIn = movementType == movementtype::in;
    auto* dialog = new KitDialog(QStringLiteral("stockMovementDialog"),
                                 isIn ? tr("إضافة مخزون") : tr("سحب مخزون"),
                                 std::nullopt,
                                 Tone::Normal,
                                 this);
    // A window does not inherit its parent's layout direction in Qt, so it is copied from the
    // sheet.
    dialog->setLayoutDirection(layoutDirection());
    auto* quantity = new TextField(
        {QStringLiteral("movementQuantity"), tr("الكمية"), QString(), std::nullopt, TextField::Script::Latin});
    quantity->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* notes = new TextField({QStringLiteral("movementNotes"), tr("ملاحظات (اختياري)")});
    dialog->addContent(quantity);
    dialog->addContent(notes);
    dialog->addButton(QStringLiteral("stockMovementDialogCancelButton"), tr("إلغاء"), KitDialog::ButtonRole::Cancel);
    QPushButton* confirm = dialog->addButton(
        QStringLiteral("stockMovementDialogConfirmButton"), tr("تأكيد"), KitDialog::ButtonRole::Accept);

    // The write finishes some time after the button is pressed, and the dialog or the sheet may be
    // gone by then; these pointers turn null in that case.
    const QPointer<KitDialog> guard(dialog);
    const QPointer<ItemDetailsSheet> self(this);
    // Local copies of the item and of the container's address keep the sheet's this pointer out of
    // the [=] capture below. The container itself is not copied, so it must outlive the write.
    const InventoryItem item = _item.item;
    ProviderContainer* container = &_container;
    dialog->setAcceptCheck([=] {
        // Both fields are checked before anything is reported, so two wrong inputs are marked in
        // one go. A field that passes is given an empty error.
        const std::optional<QString> quantityRefusal = StockMovementForm::quantityError(quantity->text());
        const std::optional<QString> notesRefusal = StockMovementForm::notesError(notes->text());
        quantity->setError(quantityRefusal);
        notes->setError(notesRefusal);
        // One message is shown even if both fields fail, and the quantity's takes precedence.
        const std::optional<QString> refusal = quantityRefusal ? quantityRefusal : notesRefusal;
        if (refusal) {
            // The dialog is a window of its own: the message goes to the main window's messenger.
            QWidget* outermost = quantity->window();
            // Each step goes from a window to the window of its parent, so several nested windows
            // are climbed through until one has no parent.
            while (outermost->parentWidget())
                outermost = outermost->parentWidget()->window();
            SnackBarMessenger::of(outermost)->showMessage(*refusal, Tone::Warning);
            return false;
        }
        // Dereferencing quantityOf() relies on quantityError() having accepted the same text
        // above; keep this after the refusal branch. The time is that of the confirmation, not of
        // the dialog's opening.
        const NewStockMovement movement = StockMovementForm::movement(
            item, movementType, *StockMovementForm::quantityOf(quantity->text()), notes->text(), Clock::now());
        // Captures the movement by value, because the write goes on after this check has returned.
        std::function<QCoro::Task<>()> write
            = [container, movement] { return StockWrites::recordMovement(*container, movement); };
        const WriteMessages messages {isIn ? tr("تمت إضافة المخزون") : tr("تم سحب المخزون"),
                                      tr("خطأ: "),
                                      QStringLiteral("Error recording stock movement")};
        // This coroutine captures nothing and takes all it needs as parameters. Captures would
        // live in the lambda object, which is destroyed when the accept check returns, while
        // parameters are kept in the coroutine's own frame until it ends.
        const auto run = [](QPointer<KitDialog> shown,
                            QPointer<ItemDetailsSheet> sheet,
                            QPushButton* button,
                            std::function<QCoro::Task<>()> record,
                            WriteMessages told) -> QCoro::Task<> {
            // If the write is not recorded, the dialog stays open with the input still in it.
            const bool isRecorded = co_await runWrite(button, std::move(record), std::move(told));
            if (!isRecorded || !shown)
                co_return;
            shown->accept();
            // Tested separately from the dialog, since either can be destroyed without the other
            // being checked; a sheet with no BottomSheet around it is left open.
            if (sheet)
                if (BottomSheet* host = BottomSheet::of(sheet))
                    host->close();
        };
        startDetached(run(guard, self, confirm, std::move(write), messages),
                      QStringLiteral("ItemDetailsSheet::showStockMovementDialog"));
        // False on the valid path too: the write has only been started, and the dialog must stay
        // until run() learns the outcome and accepts it.
        return false;
    });
    // The answer itself is not used, since the accept check has already started any write;
    // awaiting it only makes the task last as long as the dialog.
    co_await dialog->answer();
}

} // namespace ledrovo
