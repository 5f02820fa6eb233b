/*
 * Edits one invoice line, addressed in the notifier by its position. The constructor makes the
 * widgets both widths share, then _buildWideRow or _buildCard places them and the wide one adds
 * description, discount and tax. Typing and choosing go straight to the notifier as raw text or
 * ids; showLine brings the state back, with its errors and total. Writing the state must not count
 * as an edit, so showLine blocks the picker's signals and the text fields listen only to
 * textEdited.
 */
#include "presentation/screens/invoiceform/InvoiceLineEditor.h"

#include "data/database/tables/InvoiceLines.h"
#include "data/database/tables/TextLimits.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"
#include "kit/ContentCard.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/PickerItemModel.h"
#include "kit/RecordPicker.h"
#include "kit/TextField.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// Creates a row without margins and installs it on the host. The heading and the wide lines both
// use it, so their spacing is equal and the columns line up.
QHBoxLayout* tightRow(QWidget* host)
{
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ThemeData::Spacing::small);
    return row;
}

// A width of 0 or less leaves the label free to size itself. Vertical centring is added to
// whatever horizontal alignment is passed.
QLabel* headingCell(const QString& text, int width, Qt::Alignment alignment = Qt::AlignLeading)
{
    auto* label = new QLabel(text);
    setTextStyle(label, TextStyle::SectionHeader);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

} // namespace

// The position is fixed for the editor's life, so every edit goes to whichever line stands at that
// index when it is made.
InvoiceLineEditor::InvoiceLineEditor(
    InvoiceFormNotifier* form, int position, const PickerPageLoader& products, bool isWide, QWidget* parent)
    : QWidget(parent)
    , _form(form)
    , _position(position)
    , _isWide(isWide)
{
    // Positions count from 0 but names and the visible number from 1: position 0 gives
    // productPicker1 and #1.
    const QString suffix = QString::number(position + 1);
    setObjectName(QStringLiteral("invoiceLine") + suffix);
    _productPicker = new RecordPicker(products, tr("-- اختر --"));
    _productPicker->setObjectName(QStringLiteral("productPicker") + suffix);
    // A long name widens the choice only as far as the page allows: a narrow window must not grow for it.
    _productPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _productPicker->setMinimumContentsLength(8);
    _productField = new FormField(QStringLiteral("product") + suffix, tr("المنتج/الخدمة"), _productPicker);

    _removeButton = new QToolButton;
    _removeButton->setObjectName(QStringLiteral("removeLineButton") + suffix);
    _removeButton->setIcon(
        Icons::icon(IconName::Delete, IconStyle::Outlined, AppTheme::current().tone(Tone::Danger).foreground));
    _removeButton->setToolTip(tr("حذف البند"));
    _totalLabel = new QLabel;
    _totalLabel->setObjectName(QStringLiteral("lineTotalLabel") + suffix);
    setTextStyle(_totalLabel, TextStyle::TitleMedium);

    auto* numberLabel = new QLabel(QStringLiteral("#") + suffix);
    setTextStyle(numberLabel, TextStyle::TitleMedium);
    // Made before the branch because both layouts place these two. _numberEdit reads _position and
    // _isWide, which the initialisers have already set.
    _quantity = _numberEdit(InvoiceFormField::Quantity, QStringLiteral("quantity"), tr("الكمية"), quantityWidth);
    _unitPrice = _numberEdit(InvoiceFormField::UnitPrice, QStringLiteral("unitPrice"), tr("السعر"), priceWidth);
    if (_isWide)
        _buildWideRow(numberLabel);
    else
        _buildCard(numberLabel);

    connect(_removeButton, &QToolButton::clicked, this, [this] { _form->removeLine(_position); });
    connect(_productPicker, &RecordPicker::selectedIdChanged, this, [this](const std::optional<QString>& id) {
        // The first row, "-- اختر --", stands for no product.
        _form->chooseProduct(_position, id && !id->isEmpty() ? id : std::nullopt);
    });
    // Whether the picker is usable depends on the rows it holds, so this is decided again after
    // each load.
    connect(_productPicker, &RecordPicker::loadFinished, this, &InvoiceLineEditor::_enablePicker);
    // The picker is the connection's context, so a product change no longer reaches this handler
    // once the picker is destroyed.
    connect(_form, &InvoiceFormNotifier::productsChanged, _productPicker, [this] {
        startDetached(_productPicker->reload(), QStringLiteral("InvoiceLineEditor::reload"));
    });
}

// Lays the line out as table cells whose fixed widths match headingRow. The product label is
// hidden because the column heading already names it.
void InvoiceLineEditor::_buildWideRow(QLabel* numberLabel)
{
    const QString suffix = QString::number(_position + 1);
    // Typing stops at the length limit declared for the line's description column.
    _descriptionEdit = boundedLineEdit(
        QStringLiteral("descriptionLineEdit") + suffix, textLimit<InvoiceLine>("description"), tr("الوصف"));
    _descriptionEdit->setPlaceholderText(tr("الوصف"));
    _descriptionEdit->setFixedWidth(descriptionWidth);
    _discount = _numberEdit(InvoiceFormField::DiscountPercent, QStringLiteral("discount"), tr("الخصم %"), percentWidth);
    _tax = _numberEdit(InvoiceFormField::TaxPercent, QStringLiteral("tax"), tr("الضريبة %"), percentWidth);
    _productField->label()->hide();
    _productField->setFixedWidth(productWidth);
    numberLabel->setFixedWidth(numberWidth);
    _totalLabel->setFixedWidth(totalWidth);
    _totalLabel->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);

    QHBoxLayout* row = tightRow(this);
    row->addWidget(numberLabel, 0, Qt::AlignTop);
    row->addWidget(_productField, 0, Qt::AlignTop);
    row->addWidget(_descriptionEdit, 0, Qt::AlignTop);
    // Quantity, price, discount and tax come in this order, which must stay the order of the
    // headings.
    for (const auto& [field, number] : _numberFields())
        row->addWidget(number->field, 0, Qt::AlignTop);
    row->addWidget(_totalLabel, 0, Qt::AlignTop);
    row->addWidget(_removeButton, 0, Qt::AlignTop);
    // Spare width gathers after the last cell instead of pulling the columns away from their
    // headings.
    row->addStretch();
    connect(_descriptionEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        _form->setLineDescription(_position, text);
    });
}

// Stacks the line as a card for narrow windows. It has no description, discount or tax field, so
// _descriptionEdit stays null and _numberFields leaves the two percentages out.
void InvoiceLineEditor::_buildCard(QLabel* numberLabel)
{
    auto* heading = new QWidget;
    QHBoxLayout* headingLayout = tightRow(heading);
    headingLayout->addWidget(numberLabel);
    headingLayout->addStretch();
    headingLayout->addWidget(_removeButton);
    auto* amounts = new QWidget;
    QHBoxLayout* amountsLayout = tightRow(amounts);
    // Equal stretch shares the card's width evenly between quantity and price.
    amountsLayout->addWidget(_quantity.field, 1);
    amountsLayout->addWidget(_unitPrice.field, 1);
    _quantity.edit->setMinimumWidth(0);
    _unitPrice.edit->setMinimumWidth(0);
    auto* totalRow = new QWidget;
    QHBoxLayout* totalLayout = tightRow(totalRow);
    totalLayout->addWidget(new QLabel(tr("الإجمالي:")));
    totalLayout->addStretch();
    totalLayout->addWidget(_totalLabel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(contentCard({heading, _productField, amounts, totalRow}));
}

// Pairs each number field on show with its widgets, so that placing and updating go through the
// same list. The pointers refer to members and are valid only as long as the editor. On a narrow
// window the list stops after the price, because discount and tax were never built.
QList<std::pair<InvoiceFormField, const InvoiceLineEditor::NumberField*>> InvoiceLineEditor::_numberFields() const
{
    QList<std::pair<InvoiceFormField, const NumberField*>> shown {{InvoiceFormField::Quantity, &_quantity},
                                                                  {InvoiceFormField::UnitPrice, &_unitPrice}};
    if (_isWide)
        shown << std::pair {InvoiceFormField::DiscountPercent, &_discount}
              << std::pair {InvoiceFormField::TaxPercent, &_tax};
    return shown;
}

void InvoiceLineEditor::_enablePicker()
{
    // Nothing to choose without products beside the "-- اختر --" row.
    _productPicker->setEnabled(_productsError.isEmpty()
                               && (_productPicker->count() > 1 || !_productPicker->searchText().isEmpty()));
}

// Creates a number input with its labelled field and connects it to the notifier. The width
// applies only to the wide table; in a card the field keeps its label and its size comes from the
// layout.
InvoiceLineEditor::NumberField
InvoiceLineEditor::_numberEdit(InvoiceFormField field, const QString& name, const QString& label, int width)
{
    const QString suffix = QString::number(_position + 1);
    QLineEdit* edit = boundedLineEdit(name + QStringLiteral("LineEdit") + suffix, InputLimits::amountLength);
    // This only suggests a keyboard and does not restrict the text; the notifier gets what was
    // typed, and showLine displays the error the line reports for it.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Numbers read from left to right even when the form around them runs from right to left.
    edit->setLayoutDirection(Qt::LeftToRight);
    auto* formField = new FormField(name + suffix, label, edit);
    if (_isWide) {
        // Table cells: little room around the digits of a 60-pixel field.
        edit->setProperty("compact", true);
        formField->label()->hide();
        formField->setFixedWidth(width);
    }
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        _form->setLineNumber(_position, field, text);
    });
    return {edit, formField};
}

// Each cell takes the width constant of the column below it, in the order _buildWideRow adds the
// cells. The delete button's column has no heading.
QWidget* InvoiceLineEditor::headingRow()
{
    auto* heading = new QWidget;
    heading->setObjectName(QStringLiteral("linesHeadingRow"));
    QHBoxLayout* row = tightRow(heading);
    row->addWidget(headingCell(QStringLiteral("#"), numberWidth));
    row->addWidget(headingCell(tr("المنتج/الخدمة"), productWidth));
    row->addWidget(headingCell(tr("الوصف"), descriptionWidth));
    row->addWidget(headingCell(tr("الكمية"), quantityWidth, Qt::AlignTrailing));
    row->addWidget(headingCell(tr("سعر الوحدة"), priceWidth, Qt::AlignTrailing));
    row->addWidget(headingCell(tr("الخصم %"), percentWidth, Qt::AlignTrailing));
    row->addWidget(headingCell(tr("الضريبة %"), percentWidth, Qt::AlignTrailing));
    row->addWidget(headingCell(tr("الإجمالي"), totalWidth, Qt::AlignTrailing));
    row->addStretch();
    return heading;
}

// Copies one line of the state into the widgets. It can run while the user is typing in the same
// line, so a text field is written only when its text differs.
void InvoiceLineEditor::showLine(const InvoiceFormLine& line,
                                 const QString& currency,
                                 bool canRemove,
                                 const QString& productsError)
{
    // What the state says is shown without being reported back as an edit.
    {
        // Without the blocker, selecting the stored product would emit selectedIdChanged and call
        // chooseProduct as if the user had picked it.
        const QSignalBlocker blocker(_productPicker);
        // A line without a product, or with an id the state does not know, shows the placeholder
        // row with an empty id.
        const std::optional<Product> product = line.itemId ? _form->state().product(*line.itemId) : std::nullopt;
        _productPicker->setSelected(product ? PickerItem {product->id,
                                                          InvoiceFormNotifier::displayName(*product),
                                                          product->code.value_or(QString())}
                                            : PickerItem {QString(), tr("-- اختر --")});
    }
    // Stored before _enablePicker runs, which reads it; later calls after a page load need it too.
    _productsError = productsError;
    _enablePicker();
    // An empty text means no error and is passed as no value, which clears the field's message.
    _productField->setError(productsError.isEmpty() ? std::nullopt : std::optional<QString>(productsError));
    if (_descriptionEdit && _descriptionEdit->text() != line.description)
        _descriptionEdit->setText(line.description);
    for (const auto& [field, number] : _numberFields()) {
        // Setting equal text again would move the cursor to the end in the middle of typing.
        // setText does not emit textEdited, so no blocker is needed here.
        const QString text = line.text(field);
        if (number->edit->text() != text)
            number->edit->setText(text);
        number->field->setError(line.error(field));
    }
    // The same number of decimals is used to work out the total and to print it, so the label
    // shows the precision that was calculated.
    const int decimals = _form->state().decimals;
    const QString total = Formatters::fixed(line.total(decimals), decimals);
    // A table cell has room for the number alone; the card adds the currency.
    _totalLabel->setText(_isWide ? total : total + QStringLiteral(" ") + Formatters::currencyLabel(currency));
    // The wide table keeps a disabled delete button on its last line; a card drops it.
    _removeButton->setEnabled(canRemove);
    _removeButton->setVisible(_isWide || canRemove);
}

} // namespace ledrovo
