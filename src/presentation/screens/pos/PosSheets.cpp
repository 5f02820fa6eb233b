/*
 * Builds the point of sale's bars and the contents of its sheet and dialogs as free functions that
 * keep no state between calls. Each call makes fresh widgets and returns them, leaving the caller
 * to place or open them. What the user does travels back through the callbacks handed in, the
 * value the sheet is closed with, the shared string, or the role of the dialog button pressed.
 */
#include "presentation/screens/pos/PosSheets.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/BottomSheet.h"
#include "kit/AppBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/FormDialog.h"
#include "kit/KitDialog.h"
#include "kit/KitWidgets.h"
#include "kit/TextField.h"
#include "kit/ToolbarButton.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/pos/PosProductGrid.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace PosSheets
{

namespace
{

// Free functions have no tr() of their own, so the translation context is named here. A text whose
// translation is filed under another context would be shown untranslated.
QString posSheetsText(const char* text)
{
    return QCoreApplication::translate("ledrovo::PosScreen", text);
}

} // namespace

AppBar* appBar(QObject* context, std::function<void()> openInvoices)
{
    auto* bar = new AppBar(posSheetsText("نقطة البيع"));
    bar->setObjectName(QStringLiteral("appBar"));
    auto* invoices = new QToolButton;
    invoices->setObjectName(QStringLiteral("mobileInvoicesButton"));
    invoices->setIcon(Icons::icon(IconName::ReceiptLong));
    invoices->setToolTip(posSheetsText("الفواتير"));
    // `context` is the receiver of the connection: once it is destroyed Qt drops the connection,
    // so the callback cannot run on what went away with it. It must not be null, or the connection
    // is not made.
    QObject::connect(invoices, &QToolButton::clicked, context, std::move(openInvoices));
    bar->addAction(invoices);
    return bar;
}

QWidget* desktopToolbar(QObject* context,
                        std::function<void()> back,
                        std::function<void()> barcode,
                        std::function<void()> invoices)
{
    auto* backButton = new QToolButton;
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setIcon(Icons::icon(IconName::ArrowBack));
    backButton->setToolTip(posSheetsText("رجوع"));
    QObject::connect(backButton, &QToolButton::clicked, context, std::move(back));
    auto* title = new QLabel(posSheetsText("نقطة البيع"));
    setTextStyle(title, TextStyle::TitleMedium);
    // Unlike `back`, this callback and the one for the invoices go to their buttons without
    // `context`, so whatever they capture has to outlive the buttons.
    auto* barcodeButton = new ToolbarButton(IconName::Search, posSheetsText("مسح باركود"), std::move(barcode));
    barcodeButton->setObjectName(QStringLiteral("barcodeToolButton"));
    auto* invoicesButton = new ToolbarButton(IconName::ReceiptLong, posSheetsText("الفواتير"), std::move(invoices));
    invoicesButton->setObjectName(QStringLiteral("invoicesToolButton"));
    return new DesktopToolbar({backButton}, title, {barcodeButton, invoicesButton});
}

// Builds the sheet's content from top to bottom, leaving out what the product does not have. The
// product is read only during the call, so the widgets do not follow later changes to it.
QWidget* productDetails(const Product& product)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("productDetailsSheet"));
    auto* layout = new QVBoxLayout(content);
    auto* name = new QLabel(PosProductCard::displayName(product));
    setTextStyle(name, TextStyle::TitleLarge);
    layout->addWidget(name);
    // An absent description and an empty one are treated alike, so no blank line is left under the
    // name.
    if (product.description && !product.description->isEmpty()) {
        auto* description = new QLabel(*product.description);
        description->setWordWrap(true);
        layout->addWidget(description);
    }
    // The stretch pushes the label and the value to opposite edges. The labels start without a
    // parent and get `content` as theirs when the finished line is added to the layout.
    const auto row = [layout](const QString& label, const QString& value) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(label));
        line->addStretch();
        auto* shown = new QLabel(value);
        setTextStyle(shown, TextStyle::TitleMedium);
        line->addWidget(shown);
        layout->addLayout(line);
    };
    row(posSheetsText("السعر"), Formatters::money(product.unitPrice, product.currency, 0));
    // A product whose stock is not tracked gets no stock row, rather than a misleading quantity.
    if (product.trackInventory)
        row(posSheetsText("المخزون"), Formatters::fixed(product.stockQuantity, 0));
    if (product.code)
        row(posSheetsText("الكود"), *product.code);
    if (product.barcode)
        row(posSheetsText("الباركود"), *product.barcode);
    auto* add = new QPushButton(Icons::icon(IconName::Add), posSheetsText("إضافة للسلة"));
    add->setObjectName(QStringLiteral("addToCartButton"));
    // The sheet is looked up at the click and not now, because the content is not inside a sheet
    // yet while it is being built. `content` is also the connection's context, so the captured
    // pointer is not used after it is gone.
    QObject::connect(add, &QPushButton::clicked, content, [content] { BottomSheet::of(content)->close(true); });
    layout->addWidget(add);
    return content;
}

// The callback holds its own share of `typed`, so the string stays alive while the dialog can
// still write to it. The text is stored as the field gives it, empty included, and the callback
// returns true either way; the caller deals with an empty barcode.
FormDialog* barcodeDialog(std::shared_ptr<QString> typed, QWidget* parent)
{
    auto* field = new TextField(
        {QStringLiteral("barcode"), posSheetsText("أدخل الباركود"), {}, IconName::Search, TextField::Script::Latin});
    auto* dialog = new FormDialog(
        QStringLiteral("barcode"),
        posSheetsText("مسح باركود"),
        posSheetsText("بحث"),
        field,
        [field, typed] {
            *typed = field->text();
            return true;
        },
        parent);
    // Focus is asked for after the field has been handed to the dialog. Qt remembers the request
    // for a window that is not shown yet, so the user can type at once.
    field->lineEdit()->setFocus();
    return dialog;
}

KitDialog* saleSuccessDialog(const PosSaleResult& result, QWidget* parent)
{
    auto* dialog = new KitDialog(QStringLiteral("saleSuccessDialog"),
                                 posSheetsText("تمت العملية بنجاح!"),
                                 IconName::Check,
                                 Tone::Success,
                                 parent);
    // A result without an invoice number only loses this line; the question and both buttons stay.
    if (result.invoiceNumber) {
        QWidget* number = dialog->addText(posSheetsText("رقم الفاتورة: ") + *result.invoiceNumber);
        number->setObjectName(QStringLiteral("saleInvoiceNumberLabel"));
    }
    dialog->addText(posSheetsText("هل تريد طباعة الإيصال؟"));
    // Starting a new sale is the cancelling answer and printing the accepting one, so swapping the
    // roles would print for users who declined.
    dialog->addButton(QStringLiteral("newSaleButton"), posSheetsText("بيع جديد"), KitDialog::ButtonRole::Cancel);
    dialog->addButton(QStringLiteral("printReceiptButton"), posSheetsText("طباعة"), KitDialog::ButtonRole::Accept)
        ->setIcon(Icons::icon(IconName::Print));
    return dialog;
}

} // namespace PosSheets

} // namespace ledrovo
