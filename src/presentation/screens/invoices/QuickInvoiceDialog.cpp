#include "presentation/screens/invoices/QuickInvoiceDialog.h"

#include "kit/DateField.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/TextField.h"
#include "kit/WriteAction.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/invoices/InvoiceProviders.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

QString quickInvoiceDialogText(const char* text)
{
    return QuickInvoiceDialog::tr(text);
}

// How many stock items read lately a line's choice keeps, to fill the line of the one chosen.
constexpr qsizetype shownItemsBound = 1000;

QString itemName(const InventoryItem& item)
{
    return item.nameAr.value_or(item.name);
}

// The line dialog: an optional stock item, the description, the quantity and the price. Completes with the
// line it accepted, none when it was closed.
QCoro::Task<std::optional<QuickInvoiceDraft::Line>>
askLine(QWidget* parent, PickerPageLoader itemPages, QuickInvoiceDialog::ShownItems shown)
{
    auto* dialog = new KitDialog(
        QStringLiteral("invoiceLineDialog"), quickInvoiceDialogText("إضافة بند"), std::nullopt, Tone::Normal, parent);
    // The stock items are read a page at a time, and searched in the book as the user types.
    auto* itemBox = new RecordPicker(itemPages, QString());
    itemBox->setObjectName(QStringLiteral("lineItemComboBox"));
    itemBox->setPlaceholderText(quickInvoiceDialogText("اختر صنف (اختياري)"));
    itemBox->lineEdit()->setPlaceholderText(quickInvoiceDialogText("اختر صنف (اختياري)"));
    dialog->addContent(
        new FormField(QStringLiteral("lineItem"), quickInvoiceDialogText("اختر صنف (اختياري)"), itemBox));
    auto* description = new TextField({QStringLiteral("lineDescription"), quickInvoiceDialogText("الوصف *")});
    auto* quantity = new TextField(
        {QStringLiteral("lineQuantity"), quickInvoiceDialogText("الكمية"), {}, {}, TextField::Script::Latin});
    quantity->setText(QStringLiteral("1"));
    quantity->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* price = new TextField(
        {QStringLiteral("linePrice"), quickInvoiceDialogText("السعر *"), {}, {}, TextField::Script::Latin});
    price->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* amounts = new QWidget;
    auto* amountsLayout = new QHBoxLayout(amounts);
    amountsLayout->setContentsMargins(0, 0, 0, 0);
    amountsLayout->addWidget(quantity);
    amountsLayout->addWidget(price);
    dialog->addContent(description);
    dialog->addContent(amounts);
    dialog->addButton(
        QStringLiteral("invoiceLineCancelButton"), quickInvoiceDialogText("إلغاء"), KitDialog::ButtonRole::Cancel);
    dialog->addButton(
        QStringLiteral("invoiceLineAddButton"), quickInvoiceDialogText("إضافة"), KitDialog::ButtonRole::Accept);

    // A chosen item fills the description and the price; both stay editable and the item stays chosen.
    QObject::connect(itemBox,
                     &RecordPicker::selectedIdChanged,
                     dialog,
                     [shown, description, price](const std::optional<QString>& id) {
                         const auto found = id ? shown->constFind(*id) : shown->cend();
                         if (found == shown->cend())
                             return;
                         description->setText(itemName(*found));
                         price->setText(Formatters::shortest(found->sellingPrice));
                     });
    auto accepted = std::make_shared<std::optional<QuickInvoiceDraft::Line>>();
    dialog->setAcceptCheck([accepted, itemBox, description, quantity, price] {
        const std::optional<QString> itemId = itemBox->selectedId();
        const QuickInvoiceDraft::TypedLine typed
            = QuickInvoiceDraft::readLine(itemId, description->text(), quantity->text(), price->text());
        description->setError(typed.descriptionError);
        quantity->setError(typed.quantityError);
        price->setError(typed.priceError);
        *accepted = typed.line;
        return typed.line.has_value();
    });
    const bool isAccepted = co_await dialog->answer();
    if (!isAccepted)
        co_return std::nullopt;
    co_return *accepted;
}

QCoro::Task<> storeInvoice(std::shared_ptr<InvoiceRepository> invoices, NewInvoice invoice)
{
    co_await QuickInvoiceDraft::store(std::move(invoices), std::move(invoice));
}

} // namespace

QuickInvoiceDialog::QuickInvoiceDialog(ProviderContainer& container, QWidget* parent)
    : KitDialog(QStringLiteral("quickInvoiceDialog"),
                quickInvoiceDialogText("فاتورة جديدة"),
                IconName::ReceiptLong,
                Tone::Normal,
                parent)
    , _container(container)
    , _draft(Clock::now())
    , _shownItems(std::make_shared<QHash<QString, InventoryItem>>())
{
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    std::shared_ptr<StockListReader> reader = container.read(stockListReaderProvider);
    _itemPages = [reader, tenantId, shown = _shownItems](QString search, qint64 offset, int count) {
        const StockListQuery query {.tenantId = tenantId.value_or(QString()), .search = std::move(search)};
        return choicesOf(reader->page(query, offset, tenantId ? count : 0),
                         [shown](const InventoryItemWithCategory& row) {
                             if (shown->size() >= shownItemsBound)
                                 shown->clear();
                             shown->insert(row.item.id, row.item);
                             return PickerItem {row.item.id, itemName(row.item), row.item.sku};
                         });
    };
    setMaximumSize(500, 600);
    resize(500, 600);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ThemeData::Spacing::small);

    auto* kinds = new QHBoxLayout;
    _salesButton = new QPushButton(Icons::icon(IconName::TrendingUp), quickInvoiceDialogText("مبيعات"));
    _salesButton->setObjectName(QStringLiteral("quickSalesButton"));
    _purchaseButton = new QPushButton(Icons::icon(IconName::TrendingDown), quickInvoiceDialogText("مشتريات"));
    _purchaseButton->setObjectName(QStringLiteral("quickPurchaseButton"));
    auto* kindGroup = new QButtonGroup(this);
    for (QPushButton* button : {_salesButton, _purchaseButton}) {
        button->setProperty("chip", true);
        button->setCheckable(true);
        kindGroup->addButton(button);
        kinds->addWidget(button, 1);
    }
    _salesButton->setChecked(true);
    connect(_salesButton, &QPushButton::clicked, this, [this] { _setType(InvoiceRepository::salesType); });
    connect(_purchaseButton, &QPushButton::clicked, this, [this] { _setType(InvoiceRepository::purchaseType); });
    layout->addLayout(kinds);

    const QDate today = _draft.invoiceDate.date();
    auto* date = new DateField(today, QDate(2020, 1, 1), today.addDays(365));
    date->setObjectName(QStringLiteral("quickDateField"));
    connect(date, &DateField::dateChanged, this, [this](QDate day) {
        // A picked day replaces the moment the dialog opened with that day's start.
        if (day != _draft.invoiceDate.date())
            _draft.invoiceDate = day.startOfDay();
    });
    layout->addWidget(new FormField(QStringLiteral("quickDate"), quickInvoiceDialogText("التاريخ"), date));

    layout->addWidget(divider());
    auto* linesHeader = new QHBoxLayout;
    auto* linesTitle = new QLabel(quickInvoiceDialogText("البنود"));
    setTextStyle(linesTitle, TextStyle::TitleMedium);
    linesHeader->addWidget(linesTitle);
    linesHeader->addStretch();
    auto* addLineButton = new QPushButton(Icons::icon(IconName::Add), quickInvoiceDialogText("إضافة بند"));
    addLineButton->setObjectName(QStringLiteral("addLineButton"));
    addLineButton->setProperty("variant", QStringLiteral("text"));
    connect(addLineButton, &QPushButton::clicked, this, [this] {
        startDetached(addLine(), QStringLiteral("QuickInvoiceDialog::addLine"));
    });
    linesHeader->addWidget(addLineButton);
    layout->addLayout(linesHeader);

    auto* linesBox = new QWidget;
    _lines = new QVBoxLayout(linesBox);
    _lines->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(linesBox);
    _totalLabel = new QLabel;
    _totalLabel->setObjectName(QStringLiteral("quickTotalLabel"));
    setTextStyle(_totalLabel, TextStyle::TitleMedium);
    layout->addWidget(_totalLabel, 0, Qt::AlignTrailing);

    _notes = new QPlainTextEdit;
    _notes->setObjectName(QStringLiteral("quickNotesPlainTextEdit"));
    _notes->setFixedHeight(_notes->fontMetrics().lineSpacing() * 2 + 24);
    layout->addWidget(new FormField(QStringLiteral("quickNotes"), quickInvoiceDialogText("ملاحظات (اختياري)"), _notes));
    layout->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    addContent(scroll);

    addButton(QStringLiteral("quickInvoiceCancelButton"), quickInvoiceDialogText("إلغاء"), ButtonRole::Cancel);
    _createButton = addButton(
        QStringLiteral("quickInvoiceCreateButton"), quickInvoiceDialogText("إنشاء الفاتورة"), ButtonRole::Accept);
    setAcceptCheck([this] { return _create(); });

    _showLines();
}

QCoro::Task<> QuickInvoiceDialog::addLine()
{
    QPointer<QuickInvoiceDialog> self(this);
    QWidget* parent = this;
    PickerPageLoader itemPages = _itemPages;
    ShownItems shown = _shownItems;
    const std::optional<QuickInvoiceDraft::Line> line = co_await askLine(parent, std::move(itemPages), shown);
    if (!line || !self)
        co_return;
    _draft.addLine(*line);
    _showLines();
}

void QuickInvoiceDialog::_setType(const QString& invoiceType)
{
    _draft.invoiceType = invoiceType;
}

void QuickInvoiceDialog::_showLines()
{
    while (QLayoutItem* item = _lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<QuickInvoiceDraft::Line>& lines = _draft.lines();
    if (lines.isEmpty()) {
        auto* none = new QLabel(quickInvoiceDialogText("لا توجد بنود"));
        none->setObjectName(QStringLiteral("quickNoLinesLabel"));
        none->setAlignment(Qt::AlignCenter);
        _lines->addWidget(none);
    }
    for (int index = 0; index < lines.size(); ++index) {
        const QuickInvoiceDraft::Line& line = lines.at(index);
        auto* text = new QWidget;
        auto* textLayout = new QVBoxLayout(text);
        textLayout->setContentsMargins(0, 0, 0, 0);
        textLayout->addWidget(new QLabel(line.description), 0, Qt::AlignLeading);
        auto* detail = new QLabel(Formatters::shortest(line.quantity) + QStringLiteral(" × ")
                                  + Formatters::fixed(line.unitPrice, 2));
        setTextStyle(detail, TextStyle::BodySmall);
        textLayout->addWidget(detail, 0, Qt::AlignLeading);
        auto* amount = new QLabel(Formatters::fixed(line.amount(), 2));
        amount->setObjectName(QStringLiteral("quickLineAmountLabel"));
        setTextStyle(amount, TextStyle::TitleMedium);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removeLineButton"));
        remove->setIcon(Icons::icon(IconName::Delete));
        remove->setIconSize({20, 20});
        connect(remove, &QToolButton::clicked, this, [this, index] {
            _draft.removeLine(index);
            // Deleting the button's own row must wait until its click has finished.
            QMetaObject::invokeMethod(
                this, [this] { _showLines(); }, Qt::QueuedConnection);
        });
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(text, 1);
        rowLayout->addWidget(amount);
        rowLayout->addWidget(remove);
        _lines->addWidget(card({row}));
    }
    _totalLabel->setVisible(!lines.isEmpty());
    _totalLabel->setText(quickInvoiceDialogText("الإجمالي: ") + Formatters::fixed(_draft.total(), 2)
                         + quickInvoiceDialogText(" ج.س"));
    _createButton->setEnabled(_draft.canCreate());
    emit linesChanged();
}

bool QuickInvoiceDialog::_create()
{
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!_draft.canCreate() || !tenantId)
        return false;
    QuickInvoiceDraft typed = _draft;
    typed.notes = _notes->toPlainText();
    std::function<QCoro::Task<>()> write
        = [invoices = _container.read(invoiceRepositoryProvider), invoice = typed.toNewInvoice(*tenantId)] {
              return storeInvoice(invoices, invoice);
          };
    QPointer<QuickInvoiceDialog> self(this);
    const auto save = [](QPointer<QuickInvoiceDialog> dialog,
                         QPushButton* button,
                         std::function<QCoro::Task<>()> run) -> QCoro::Task<> {
        WriteMessages messages {quickInvoiceDialogText("تم إنشاء الفاتورة"),
                                quickInvoiceDialogText("خطأ: "),
                                QStringLiteral("Error creating an invoice")};
        const bool saved = co_await runWrite(button, std::move(run), std::move(messages));
        if (saved && dialog)
            dialog->accept();
    };
    startDetached(save(self, _createButton, std::move(write)), QStringLiteral("QuickInvoiceDialog::_create"));
    return false;
}

} // namespace ledrovo
