/*
 * Fills a dialog around one invoice draft and stores that draft when the user accepts. The kind
 * buttons and the date field write to the draft as they are used, and _showLines rebuilds the
 * rows, the total and the state of the create button from it after a line is added or removed. The
 * notes stay in their editor until the invoice is stored. Storing runs as a detached task, which
 * closes the dialog itself after a successful write.
 */
#include "presentation/screens/invoices/QuickInvoiceDialog.h"

#include "data/database/tables/Invoices.h"
#include "data/database/tables/TextLimits.h"
#include "kit/DateField.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/TextArea.h"
#include "kit/TextField.h"
#include "kit/WriteAction.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/invoices/QuickInvoiceLine.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/currencies/CurrencyUnits.h"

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

// The invoice is taken by value so that the coroutine owns it while suspended. The container is
// held by reference and has to outlive the write.
QCoro::Task<> storeInvoice(ProviderContainer& container, NewInvoice invoice)
{
    co_await QuickInvoiceDraft::store(container, std::move(invoice));
}

} // namespace

QuickInvoiceDialog::QuickInvoiceDialog(ProviderContainer& container, QWidget* parent)
    : KitDialog(QStringLiteral("quickInvoiceDialog"), tr("فاتورة جديدة"), IconName::ReceiptLong, Tone::Normal, parent)
    , _container(container)
    , _draft(Clock::now())
    , _shownItems(std::make_shared<QHash<QString, InventoryItem>>())
{
    // The loader shares this hash with the line dialog: it puts the items it reads there, and the
    // line dialog looks up the chosen one.
    _itemPages = QuickInvoiceLine::stockItemPages(container, _shownItems);
    setMaximumSize(500, 600);
    resize(500, 600);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ThemeData::Spacing::small);

    layout->addLayout(_buildKinds());

    layout->addWidget(_buildDate());

    layout->addWidget(divider());
    layout->addLayout(_buildLinesHeader());

    auto* linesBox = new QWidget;
    _lines = new QVBoxLayout(linesBox);
    _lines->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(linesBox);
    _totalLabel = new QLabel;
    _totalLabel->setObjectName(QStringLiteral("quickTotalLabel"));
    setTextStyle(_totalLabel, TextStyle::TitleMedium);
    layout->addWidget(_totalLabel, 0, Qt::AlignTrailing);

    _notes = new TextArea;
    _notes->setObjectName(QStringLiteral("quickNotesPlainTextEdit"));
    // Room for two lines of text plus 24 pixels: a line spacing of 18 gives a height of 60.
    _notes->setFixedHeight(_notes->fontMetrics().lineSpacing() * 2 + 24);
    auto* notesField = new FormField(QStringLiteral("quickNotes"), tr("ملاحظات (اختياري)"), _notes);
    notesField->setMaximumLength(textLimit<Invoice>("notes"));
    layout->addWidget(notesField);
    layout->addStretch();

    addContent(scrollingPage(body));

    addButton(QStringLiteral("quickInvoiceCancelButton"), tr("إلغاء"), ButtonRole::Cancel);
    _createButton = addButton(QStringLiteral("quickInvoiceCreateButton"), tr("إنشاء الفاتورة"), ButtonRole::Accept);
    // _create returns false on every path, so accepting does not close the dialog at once; the
    // save task does that later.
    setAcceptCheck([this] { return _create(); });

    // Has to come after _lines, _totalLabel and _createButton are set, since it uses all three and
    // they have no initial value.
    _showLines();
    // The amounts are counted and shown at the decimals of the invoice's currency, once its row is read.
    _container.listen(
        currencyUnitsProvider,
        this,
        [this](const AsyncValue<CurrencyUnits>& units) {
            // While the units are loading or could not be read, the draft keeps the decimals it
            // has.
            if (!units.hasData())
                return;
            // The currency is the one a default NewInvoice carries; the dialog has no field for
            // choosing another.
            const int decimals = units.value().decimalsOf(NewInvoice().currency);
            if (decimals == _draft.decimals)
                return;
            // Set before the redraw, because the rows and the total are counted and formatted with
            // it.
            _draft.decimals = decimals;
            _showLines();
        },
        true);
}

QHBoxLayout* QuickInvoiceDialog::_buildKinds()
{
    auto* kinds = new QHBoxLayout;
    _salesButton = new QPushButton(Icons::icon(IconName::TrendingUp), tr("مبيعات"));
    _salesButton->setObjectName(QStringLiteral("quickSalesButton"));
    _purchaseButton = new QPushButton(Icons::icon(IconName::TrendingDown), tr("مشتريات"));
    _purchaseButton->setObjectName(QStringLiteral("quickPurchaseButton"));
    // A button group is exclusive by default, so checking one kind unchecks the other.
    auto* kindGroup = new QButtonGroup(this);
    for (QPushButton* button : {_salesButton, _purchaseButton}) {
        button->setProperty("chip", true);
        button->setCheckable(true);
        kindGroup->addButton(button);
        kinds->addWidget(button, 1);
    }
    // setChecked does not emit clicked, so this marks the button without writing to the draft. The
    // two agree as long as a new draft starts as a sales invoice.
    _salesButton->setChecked(true);
    connect(_salesButton, &QPushButton::clicked, this, [this] { _setType(invoicetype::sales); });
    connect(_purchaseButton, &QPushButton::clicked, this, [this] { _setType(invoicetype::purchase); });
    return kinds;
}

FormField* QuickInvoiceDialog::_buildDate()
{
    const QDate today = _draft.invoiceDate.date();
    // The range ends 365 days after the draft's day: opened on 10 March 2025, it runs to 10 March
    // 2026.
    auto* date = new DateField(today, QDate(2020, 1, 1), today.addDays(365));
    date->setObjectName(QStringLiteral("quickDateField"));
    connect(date, &DateField::dateChanged, this, [this](QDate day) {
        // A picked day replaces the moment the dialog opened with that day's start.
        if (day != _draft.invoiceDate.date())
            _draft.invoiceDate = day.startOfDay();
    });
    return new FormField(QStringLiteral("quickDate"), tr("التاريخ"), date);
}

QHBoxLayout* QuickInvoiceDialog::_buildLinesHeader()
{
    auto* linesHeader = new QHBoxLayout;
    auto* linesTitle = new QLabel(tr("البنود"));
    setTextStyle(linesTitle, TextStyle::TitleMedium);
    linesHeader->addWidget(linesTitle);
    linesHeader->addStretch();
    auto* addLineButton = new QPushButton(Icons::icon(IconName::Add), tr("إضافة بند"));
    addLineButton->setObjectName(QStringLiteral("addLineButton"));
    addLineButton->setProperty("variant", QStringLiteral("text"));
    connect(addLineButton, &QPushButton::clicked, this, [this] {
        startDetached(addLine(), QStringLiteral("QuickInvoiceDialog::addLine"));
    });
    linesHeader->addWidget(addLineButton);
    return linesHeader;
}

QCoro::Task<> QuickInvoiceDialog::addLine()
{
    // The dialog can be destroyed while the line dialog is open, so members are used again only
    // after this pointer has been tested.
    QPointer<QuickInvoiceDialog> self(this);
    QWidget* parent = this;
    // A copy is moved into the line dialog; the member must stay usable for the next line.
    PickerPageLoader itemPages = _itemPages;
    ShownItems shown = _shownItems;
    const std::optional<QuickInvoiceDraft::Line> line
        = co_await QuickInvoiceLine::ask(parent, std::move(itemPages), shown);
    if (!line || !self)
        co_return;
    _draft.addLine(*line);
    _showLines();
}

void QuickInvoiceDialog::_setType(const QString& invoiceType)
{
    _draft.invoiceType = invoiceType;
}

// Rebuilds the whole list instead of changing single rows, because each remove button holds the
// index of its row. With three lines, removing index 0 turns the old index 1 into 0, and the
// buttons made earlier would point at the wrong lines.
void QuickInvoiceDialog::_showLines()
{
    // takeAt hands over the layout item alone; its widget still belongs to the box and is deleted
    // separately. The deletion is immediate, so this must not run inside an event of one of the
    // rows.
    while (QLayoutItem* item = _lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<QuickInvoiceDraft::Line>& lines = _draft.lines();
    if (lines.isEmpty()) {
        auto* none = new QLabel(tr("لا توجد بنود"));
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
        // At two decimals, a quantity of 3 and a price of 2.5 read "3 × 2.50".
        auto* detail = new QLabel(Formatters::quantity(line.quantity) + QStringLiteral(" × ")
                                  + Formatters::fixed(line.unitPrice, _draft.decimals));
        setTextStyle(detail, TextStyle::BodySmall);
        textLayout->addWidget(detail, 0, Qt::AlignLeading);
        auto* amount = new QLabel(Formatters::fixed(line.amount(_draft.decimals), _draft.decimals));
        amount->setObjectName(QStringLiteral("quickLineAmountLabel"));
        setTextStyle(amount, TextStyle::TitleMedium);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removeLineButton"));
        remove->setIcon(Icons::icon(IconName::Delete));
        remove->setIconSize({20, 20});
        // The index is valid for this build of the rows, so a removal has to be followed by a
        // rebuild.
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
    _totalLabel->setText(tr("الإجمالي: ") + Formatters::fixed(_draft.total(), _draft.decimals) + tr(" ج.س"));
    _createButton->setEnabled(_draft.canCreate());
    // Sent after the widgets have been updated. It follows each rebuild, so a change of decimals
    // sends it too; the constructor's direct call comes before a caller can connect.
    emit linesChanged();
}

// Starts the write and returns at once. The result arrives later in the detached task, which calls
// accept() on success and otherwise leaves the dialog open with its fields untouched.
bool QuickInvoiceDialog::_create()
{
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!_draft.canCreate() || !tenantId)
        return false;
    // The notes go into a copy, so _draft stays as it was if the write fails.
    QuickInvoiceDraft typed = _draft;
    typed.notes = _notes->toPlainText();
    // The closure holds the finished invoice and a pointer to the container, nothing of the
    // dialog, so the write can go on after the dialog is gone.
    std::function<QCoro::Task<>()> write = [providers = &_container, invoice = typed.toNewInvoice(*tenantId)] {
        return storeInvoice(*providers, invoice);
    };
    QPointer<QuickInvoiceDialog> self(this);
    // This coroutine gets what it needs as parameters, which are kept in its own frame. Captures
    // would live in the lambda object, which is destroyed when _create returns, while the task may
    // still be suspended.
    const auto save = [](QPointer<QuickInvoiceDialog> dialog,
                         QPushButton* button,
                         std::function<QCoro::Task<>()> run) -> QCoro::Task<> {
        WriteMessages messages {tr("تم إنشاء الفاتورة"), tr("خطأ: "), QStringLiteral("Error creating an invoice")};
        const bool saved = co_await runWrite(button, std::move(run), std::move(messages));
        // The user may have closed the dialog during the write, so the pointer is tested again
        // before accept().
        if (saved && dialog)
            dialog->accept();
    };
    startDetached(save(self, _createButton, std::move(write)), QStringLiteral("QuickInvoiceDialog::_create"));
    return false;
}

} // namespace ledrovo
