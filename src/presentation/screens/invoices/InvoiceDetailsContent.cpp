/*
 * Builds the widgets that show an invoice which has already been read. build() stacks the header,
 * details, line cards, totals and notes from top to bottom in one body widget, while
 * waitingPages() makes the stack used before there is anything to show. No state is kept and no
 * signal is connected, so a changed invoice is shown by building a new body. Both functions return
 * widgets without a parent, which the caller has to place or delete. The decimals of the invoice
 * travel from build() into the line and total helpers, so prices and totals are shown at one
 * precision.
 */
#include "presentation/screens/invoices/InvoiceDetailsContent.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "kit/KitWidgets.h"
#include "platform/text/Formatters.h"
#include "providers/invoices/InvoiceDetailsActions.h"
#include "providers/invoices/InvoiceList.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ledrovo
{

namespace InvoiceDetailsContent
{

namespace
{

// Looks the texts up under the sheet's context, since these free functions have no tr(). The
// context has to match the translations, or the Arabic source text is shown.
QString invoiceDetailsContentText(const char* text)
{
    return QCoreApplication::translate("ledrovo::InvoiceDetailsSheet", text);
}

// Short texts do not wrap: a wrapped label lays out Latin text (numbers, English names) from the left edge even
// in a right-to-left window.
QLabel* styledLabel(const QString& text, TextStyle style, const QString& objectName = {}, bool wraps = false)
{
    auto* label = new QLabel(text);
    setTextStyle(label, style);
    // Wrapping is off unless asked for; the notes are the one text here that asks for it.
    label->setWordWrap(wraps);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// A label in a column of its own width, then the value.
void addDetailRow(QGridLayout* grid, const QString& label, const QString& value, const QString& objectName)
{
    // An empty QGridLayout already counts one row, so the first detail lands in row 1 and row 0
    // stays empty. Each later call then takes the next free row, so a skipped detail leaves no
    // gap.
    const int row = grid->rowCount();
    auto* caption = new QLabel(label);
    caption->setProperty("textColor", QStringLiteral("dimmed"));
    // The fixed width starts the values at the same place whichever captions are present.
    caption->setFixedWidth(120);
    grid->addWidget(caption, row, 0);
    auto* shown = new QLabel(value);
    shown->setObjectName(objectName);
    // A Latin value (a name, a code) would otherwise start at the left edge of its column.
    grid->addWidget(shown, row, 1, Qt::AlignLeading | Qt::AlignVCenter);
}

// The label at the start, the amount in the invoice's currency at the end.
QWidget* totalRow(const QString& label,
                  double amount,
                  const QString& currency,
                  int decimals,
                  const QString& objectName,
                  bool isBold,
                  std::optional<Tone> tone)
{
    // The row is a widget rather than a bare layout, so the caller can add it with addWidget() and
    // its margins can be cleared to line up with the other rows.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(label);
    auto* value = new QLabel(Formatters::money(amount, currency, decimals));
    value->setObjectName(objectName);
    if (isBold) {
        setTextStyle(caption, TextStyle::TitleMedium);
        setTextStyle(value, TextStyle::TitleMedium);
    }
    // Without a tone the amount keeps the colour of its text style.
    if (tone)
        Tones::apply(value, *tone);
    layout->addWidget(caption);
    // The stretch takes the spare width and so pushes the amount to the far end.
    layout->addStretch();
    layout->addWidget(value);
    return row;
}

// Number and kind at the start, the status chip at the end.
QHBoxLayout* header(const Invoice& invoice)
{
    // The kind decides the icon, its colour and the label's tone together; the status chip takes
    // its tone separately from statusTone().
    const bool isSales = InvoiceList::isSales(invoice);
    const Tone kindTone = isSales ? Tone::Success : Tone::Danger;
    const ThemeData& theme = AppTheme::current();
    auto* row = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    // Aligned to the leading side, the label keeps its own width. Stretched over the row, a Latin
    // number would start at the left edge even in a right-to-left window.
    titles->addWidget(styledLabel(invoice.invoiceNumber, TextStyle::TitleLarge, QStringLiteral("invoiceNumberLabel")),
                      0,
                      Qt::AlignLeading);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(
        iconLabel(isSales ? IconName::TrendingUp : IconName::TrendingDown, 16, theme.tone(kindTone).foreground));
    QLabel* kind = styledLabel(isSales ? invoiceDetailsContentText("فاتورة مبيعات")
                                       : invoiceDetailsContentText("فاتورة مشتريات"),
                               TextStyle::Body,
                               QStringLiteral("invoiceKindLabel"));
    Tones::apply(kind, kindTone);
    kindRow->addWidget(kind);
    kindRow->addStretch();
    titles->addLayout(kindRow);
    // The titles take all the spare width, which leaves the chip at the end of the row.
    row->addLayout(titles, 1);
    QLabel* chip = badge(InvoiceList::statusChipText(invoice), InvoiceList::statusTone(invoice));
    chip->setObjectName(QStringLiteral("invoiceStatusLabel"));
    row->addWidget(chip, 0, Qt::AlignTop);
    return row;
}

// The contact, the dates and the currency.
QGridLayout* details(const InvoiceWithLines& shown)
{
    const Invoice& invoice = shown.invoice;
    auto* grid = new QGridLayout;
    // An invoice without a contact still gets this row, with a text saying so, unlike the due date
    // below.
    addDetailRow(grid,
                 invoiceDetailsContentText("العميل"),
                 shown.contact ? shown.contact->name : invoiceDetailsContentText("بدون عميل"),
                 QStringLiteral("invoiceContactLabel"));
    addDetailRow(grid,
                 invoiceDetailsContentText("التاريخ"),
                 InvoiceList::shownDate(invoice.invoiceDate),
                 QStringLiteral("invoiceDateLabel"));
    // The due date is optional; without one the whole row is left out.
    if (invoice.dueDate)
        addDetailRow(grid,
                     invoiceDetailsContentText("تاريخ الاستحقاق"),
                     InvoiceList::shownDate(*invoice.dueDate),
                     QStringLiteral("invoiceDueLabel"));
    addDetailRow(grid, invoiceDetailsContentText("العملة"), invoice.currency, QStringLiteral("invoiceCurrencyLabel"));
    // The values' column takes the spare width, so the captions stay close to their values.
    grid->setColumnStretch(1, 1);
    return grid;
}

// A line: its description over the quantity and unit price, its total at the end.
QFrame* lineCard(const InvoiceLine& line, int decimals)
{
    // The text column gets the stretch in the row below, so the line total keeps its own width at
    // the end.
    auto* text = new QWidget;
    auto* textLayout = new QVBoxLayout(text);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(styledLabel(line.description, TextStyle::Body), 0, Qt::AlignLeading);
    textLayout->addWidget(styledLabel(Formatters::quantity(line.quantity) + QStringLiteral(" × ")
                                          + Formatters::fixed(line.unitPrice, decimals),
                                      TextStyle::BodySmall),
                          0,
                          Qt::AlignLeading);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(text, 1);
    // The total is the stored one and is not worked out from the quantity and price: 3 × 2.5
    // stored with a total of 7 shows 7, not 7.5.
    rowLayout->addWidget(styledLabel(Formatters::fixed(line.lineTotal, decimals), TextStyle::TitleMedium));
    QFrame* frame = card({row});
    frame->setObjectName(QStringLiteral("invoiceLineCard"));
    return frame;
}

// The amounts are the stored ones, except for the remaining amount, which is worked out. With a
// subtotal of 100, a discount of 10 and no tax, the rows are the subtotal, the discount, the
// divider, the total, the remaining and the paid amount.
void addTotals(QVBoxLayout* layout, const Invoice& invoice, int decimals)
{
    layout->addWidget(totalRow(invoiceDetailsContentText("المجموع الفرعي"),
                               invoice.subtotal,
                               invoice.currency,
                               decimals,
                               QStringLiteral("subtotalLabel"),
                               false,
                               {}));
    // The discount is stored as a positive amount and negated for display, so 10 is passed on as
    // -10. Zero gives no row.
    if (invoice.discountAmount > 0)
        layout->addWidget(totalRow(invoiceDetailsContentText("الخصم"),
                                   -invoice.discountAmount,
                                   invoice.currency,
                                   decimals,
                                   QStringLiteral("discountLabel"),
                                   false,
                                   Tone::Success));
    if (invoice.taxAmount > 0)
        layout->addWidget(totalRow(invoiceDetailsContentText("الضريبة"),
                                   invoice.taxAmount,
                                   invoice.currency,
                                   decimals,
                                   QStringLiteral("taxLabel"),
                                   false,
                                   {}));
    layout->addWidget(divider());
    layout->addWidget(totalRow(invoiceDetailsContentText("الإجمالي"),
                               invoice.totalAmount,
                               invoice.currency,
                               decimals,
                               QStringLiteral("totalLabel"),
                               true,
                               {}));
    // Comes from the same function as the amount in the sheet's question before marking an invoice
    // paid, so the two figures agree.
    layout->addWidget(totalRow(invoiceDetailsContentText("المتبقي"),
                               InvoiceDetailsActions::remaining(invoice, decimals),
                               invoice.currency,
                               decimals,
                               QStringLiteral("remainingLabel"),
                               true,
                               Tone::Warning));
    layout->addWidget(totalRow(invoiceDetailsContentText("المدفوع"),
                               invoice.paidAmount,
                               invoice.currency,
                               decimals,
                               QStringLiteral("paidLabel"),
                               false,
                               Tone::Success));
}

} // namespace

// The order of the two pages is a contract: the sheet selects them by index and writes a failure
// into the label at index 1. The invoice's content has to be added after them.
QStackedWidget* waitingPages()
{
    auto* pages = new QStackedWidget;
    auto* waiting = new QWidget;
    auto* waitingLayout = new QVBoxLayout(waiting);
    // Centred, the spinner keeps its own size instead of being stretched over the page.
    waitingLayout->addWidget(new CircularProgressIndicator, 0, Qt::AlignCenter);
    auto* missing = new QLabel(invoiceDetailsContentText("لم يتم العثور على الفاتورة"));
    missing->setObjectName(QStringLiteral("invoiceMissingLabel"));
    missing->setAlignment(Qt::AlignCenter);
    pages->addWidget(waiting);
    pages->addWidget(missing);
    return pages;
}

// The invoice is needed during the call only, as the labels hold their own copies of the texts.
// The helpers' widgets and layouts get the body as parent when they are added to its layout.
QWidget* build(const InvoiceWithLines& shown)
{
    const Invoice& invoice = shown.invoice;
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    setUniformMargins(layout, ThemeData::Spacing::large);
    layout->setSpacing(ThemeData::Spacing::small);

    layout->addLayout(header(invoice));
    layout->addWidget(divider());
    layout->addLayout(details(shown));
    layout->addWidget(divider());
    layout->addWidget(styledLabel(invoiceDetailsContentText("البنود"), TextStyle::TitleMedium));
    // An invoice without lines gets a sentence under the heading, so the section does not look as
    // if it failed to load.
    if (shown.lines.isEmpty())
        layout->addWidget(styledLabel(
            invoiceDetailsContentText("لا توجد بنود"), TextStyle::Body, QStringLiteral("invoiceNoLinesLabel")));
    for (const InvoiceLine& line : shown.lines)
        layout->addWidget(lineCard(line, shown.decimals));
    layout->addWidget(divider());
    addTotals(layout, invoice, shown.decimals);

    // Missing notes and empty notes are treated alike: neither the heading nor the text appears.
    if (invoice.notes && !invoice.notes->isEmpty()) {
        layout->addWidget(styledLabel(invoiceDetailsContentText("ملاحظات"), TextStyle::SectionHeader));
        layout->addWidget(styledLabel(*invoice.notes, TextStyle::Body, QStringLiteral("invoiceNotesLabel"), true));
    }
    // Takes the spare height of a tall page, so the sections stay together at the top.
    layout->addStretch();
    return body;
}

} // namespace InvoiceDetailsContent

} // namespace ledrovo
