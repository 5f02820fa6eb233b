/*
 * Creates the text inputs of the product form and ties each to a ProductField, so that typing
 * reaches the notifier and drafts and errors find their way back. The constructor makes the fields
 * through two helpers, one for single lines and one for multi-line boxes, and both connect
 * textChanged to the notifier. _inOrder pairs the fields with their keys, and fill and showErrors
 * walk that list. The flag _isFilling separates text set by code from text typed by the user. The
 * single-line and multi-line inputs are told apart by qobject_cast.
 */
#include "presentation/screens/products/ProductTextFields.h"

#include "data/database/tables/Products.h"
#include "data/database/tables/TextLimits.h"
#include "kit/FormField.h"
#include "kit/TextArea.h"
#include "kit/TextField.h"
#include "providers/products/ProductFormNotifier.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace ledrovo
{

ProductTextFields::ProductTextFields(ProductFormNotifier* notifier, QObject* parent)
    : QObject(parent)
    , _notifier(notifier)
{
    name = _textField(ProductField::Name, QStringLiteral("productName"), tr("الاسم (إنجليزي) *"));
    nameAr = _textField(ProductField::NameAr, QStringLiteral("productNameAr"), tr("الاسم (عربي)"));
    code = _textField(ProductField::Code, QStringLiteral("productCode"), tr("الكود"));
    category = _textField(ProductField::Category, QStringLiteral("productCategory"), tr("الفئة"));
    description = _notesField(ProductField::Description, QStringLiteral("productDescription"), tr("الوصف"));
    stockQuantity = _textField(ProductField::StockQuantity, QStringLiteral("productStock"), tr("الكمية المتاحة"), true);
    reorderLevel
        = _textField(ProductField::ReorderLevel, QStringLiteral("productReorderLevel"), tr("حد إعادة الطلب"), true);
    barcode = _textField(ProductField::Barcode, QStringLiteral("productBarcode"), tr("الباركود"));
    unitPrice = _textField(ProductField::UnitPrice, QStringLiteral("productUnitPrice"), tr("سعر البيع *"), true);
    costPrice = _textField(ProductField::CostPrice, QStringLiteral("productCostPrice"), tr("سعر التكلفة"), true);
    taxRate = _textField(ProductField::TaxRate, QStringLiteral("productTaxRate"), tr("نسبة الضريبة %"), true);
    notes = _notesField(ProductField::Notes, QStringLiteral("productNotes"), tr("ملاحظات إضافية"));
    // The single-line texts take their limits from the product's table, by column name. The number
    // fields get none here, and the two multi-line fields get theirs in _notesField.
    name->setMaximumLength(textLimit<Product>("name"));
    nameAr->setMaximumLength(textLimit<Product>("nameAr"));
    code->setMaximumLength(textLimit<Product>("code"));
    category->setMaximumLength(textLimit<Product>("category"));
    barcode->setMaximumLength(textLimit<Product>("barcode"));
}

// Reads the public members, so it is of use only once the constructor has set them. A field
// missing from this list would be neither filled from the draft nor shown with an error.
QList<std::pair<ProductField, FormField*>> ProductTextFields::_inOrder() const
{
    return {{ProductField::Name, name},
            {ProductField::NameAr, nameAr},
            {ProductField::Code, code},
            {ProductField::Category, category},
            {ProductField::Description, description},
            {ProductField::StockQuantity, stockQuantity},
            {ProductField::ReorderLevel, reorderLevel},
            {ProductField::Barcode, barcode},
            {ProductField::UnitPrice, unitPrice},
            {ProductField::CostPrice, costPrice},
            {ProductField::TaxRate, taxRate},
            {ProductField::Notes, notes}};
}

FormField*
ProductTextFields::_textField(ProductField field, const QString& objectName, const QString& label, bool isNumber)
{
    auto* text = new TextField(
        {objectName, label, QString(), std::nullopt, isNumber ? TextField::Script::Latin : TextField::Script::Native});
    // This only suggests a keyboard to the input method; it doesn't stop other characters. The
    // notifier therefore receives the text exactly as typed, number or not.
    if (isNumber)
        text->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textChanged also fires when code calls setText, so the handler must look at _isFilling to
    // let only the user's typing through.
    connect(text->lineEdit(), &QLineEdit::textChanged, this, [this, field](const QString& typed) {
        if (!_isFilling)
            _notifier->setText(field, typed);
    });
    return text;
}

FormField* ProductTextFields::_notesField(ProductField field, const QString& objectName, const QString& label)
{
    auto* edit = new TextArea;
    edit->setObjectName(objectName + QStringLiteral("PlainTextEdit"));
    // Tab moves on to the next field instead of putting a tab character into the text.
    edit->setTabChangesFocus(true);
    // This signal carries no text, unlike the one of QLineEdit, so the handler reads the whole
    // content from the box.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, field, edit] {
        if (!_isFilling)
            _notifier->setText(field, edit->toPlainText());
    });
    auto* formField = new FormField(objectName, label, edit);
    // Only Notes and Description are made here. A third multi-line field would silently get the
    // limit of the description, so it needs its own case.
    formField->setMaximumLength(field == ProductField::Notes ? textLimit<Product>("notes")
                                                             : textLimit<Product>("description"));
    return formField;
}

// Gives null when the input is not a QLineEdit, as with description and notes. Callers that use
// the result unchecked must pass a single-line field.
QLineEdit* ProductTextFields::lineEditOf(FormField* field)
{
    return qobject_cast<QLineEdit*>(field->input());
}

void ProductTextFields::fill(const ProductDraft& draft)
{
    // The change signals run inside the setText and setPlainText calls below, so the flag has to
    // be up for the whole loop. Without it, every field filled would be sent to the notifier as if
    // typed.
    _isFilling = true;
    for (const auto& [field, formField] : _inOrder()) {
        if (auto* line = qobject_cast<QLineEdit*>(formField->input()))
            line->setText(draft.text(field));
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(formField->input()))
            plain->setPlainText(draft.text(field));
    }
    _isFilling = false;
}

void ProductTextFields::showErrors(const ProductFormErrors& errors)
{
    // Every field is visited, not just those with an error, so a message from an earlier call is
    // replaced by nothing once its field is in order. With an error for Name alone, name gets the
    // text and the other eleven get nullopt.
    for (const auto& [field, formField] : _inOrder()) {
        const auto found = errors.find(field);
        formField->setError(found == errors.end() ? std::nullopt : std::optional<QString>(found->second));
    }
}

void ProductTextFields::applyLayout(bool isDesktop)
{
    description->setVisible(isDesktop);
    // Each entry must be a single-line field, because the loop below uses the line edit without a
    // check. On narrow windows an empty string replaces the hint left by the wide layout.
    const QList<std::pair<FormField*, QString>> hints {
        {name, QStringLiteral("Product name")},
        {nameAr, tr("اسم المنتج")},
        {category, tr("مثال: إلكترونيات")},
        {reorderLevel, tr("للتنبيه عند انخفاض المخزون")},
        {barcode, tr("رقم الباركود")},
    };
    for (const auto& [field, hint] : hints)
        lineEditOf(field)->setPlaceholderText(isDesktop ? hint : QString());
    lineEditOf(code)->setPlaceholderText(tr("سيتم توليده تلقائياً"));
    const auto setLines = [](FormField* field, int lines) {
        auto* edit = qobject_cast<QPlainTextEdit*>(field->input());
        // The height follows the font, with 24 pixels added to the lines: at a line spacing of 20,
        // three lines give 84 and four give 104.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 24);
    };
    setLines(description, 3);
    setLines(notes, isDesktop ? 4 : 3);
}

} // namespace ledrovo
