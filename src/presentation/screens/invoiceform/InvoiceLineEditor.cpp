#include "presentation/screens/invoiceform/InvoiceLineEditor.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"
#include "kit/ContentCard.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/PickerItemModel.h"
#include "kit/RecordPicker.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/Formatters.h"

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

QHBoxLayout* invoiceLineEditorTightRow(QWidget* host)
{
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ThemeData::Spacing::small);
    return row;
}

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

InvoiceLineEditor::InvoiceLineEditor(
    InvoiceFormNotifier* form, int position, const PickerPageLoader& products, bool isWide, QWidget* parent)
    : QWidget(parent)
    , _form(form)
    , _position(position)
    , _isWide(isWide)
{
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
    QLineEdit* quantity
        = _numberEdit(InvoiceFormField::Quantity, QStringLiteral("quantity"), tr("الكمية"), quantityWidth);
    QLineEdit* price = _numberEdit(InvoiceFormField::UnitPrice, QStringLiteral("unitPrice"), tr("السعر"), priceWidth);

    if (_isWide) {
        _descriptionEdit = new QLineEdit;
        _descriptionEdit->setObjectName(QStringLiteral("descriptionLineEdit") + suffix);
        _descriptionEdit->setPlaceholderText(tr("الوصف"));
        _descriptionEdit->setFixedWidth(descriptionWidth);
        _numberEdit(InvoiceFormField::DiscountPercent, QStringLiteral("discount"), tr("الخصم %"), percentWidth);
        _numberEdit(InvoiceFormField::TaxPercent, QStringLiteral("tax"), tr("الضريبة %"), percentWidth);
        _productField->label()->hide();
        _productField->setFixedWidth(productWidth);
        numberLabel->setFixedWidth(numberWidth);
        _totalLabel->setFixedWidth(totalWidth);
        _totalLabel->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);

        QHBoxLayout* row = invoiceLineEditorTightRow(this);
        row->addWidget(numberLabel, 0, Qt::AlignTop);
        row->addWidget(_productField, 0, Qt::AlignTop);
        row->addWidget(_descriptionEdit, 0, Qt::AlignTop);
        for (InvoiceFormField field : {InvoiceFormField::Quantity,
                                       InvoiceFormField::UnitPrice,
                                       InvoiceFormField::DiscountPercent,
                                       InvoiceFormField::TaxPercent})
            row->addWidget(_numbers.at(field).second, 0, Qt::AlignTop);
        row->addWidget(_totalLabel, 0, Qt::AlignTop);
        row->addWidget(_removeButton, 0, Qt::AlignTop);
        row->addStretch();
        connect(_descriptionEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
            _form->setLineDescription(_position, text);
        });
    } else {
        auto* heading = new QWidget;
        QHBoxLayout* headingLayout = invoiceLineEditorTightRow(heading);
        headingLayout->addWidget(numberLabel);
        headingLayout->addStretch();
        headingLayout->addWidget(_removeButton);
        auto* amounts = new QWidget;
        QHBoxLayout* amountsLayout = invoiceLineEditorTightRow(amounts);
        amountsLayout->addWidget(_numbers.at(InvoiceFormField::Quantity).second, 1);
        amountsLayout->addWidget(_numbers.at(InvoiceFormField::UnitPrice).second, 1);
        quantity->setMinimumWidth(0);
        price->setMinimumWidth(0);
        auto* totalRow = new QWidget;
        QHBoxLayout* totalLayout = invoiceLineEditorTightRow(totalRow);
        totalLayout->addWidget(new QLabel(tr("الإجمالي:")));
        totalLayout->addStretch();
        totalLayout->addWidget(_totalLabel);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(contentCard({heading, _productField, amounts, totalRow}));
    }

    connect(_removeButton, &QToolButton::clicked, this, [this] { _form->removeLine(_position); });
    connect(_productPicker, &RecordPicker::selectedIdChanged, this, [this](const std::optional<QString>& id) {
        // The first row, "-- اختر --", stands for no product.
        _form->chooseProduct(_position, id && !id->isEmpty() ? id : std::nullopt);
    });
    connect(_productPicker, &RecordPicker::loadFinished, this, &InvoiceLineEditor::_enablePicker);
    connect(_form, &InvoiceFormNotifier::productsChanged, _productPicker, [this] {
        startDetached(_productPicker->reload(), QStringLiteral("InvoiceLineEditor::reload"));
    });
}

void InvoiceLineEditor::_enablePicker()
{
    // Nothing to choose without products beside the "-- اختر --" row.
    _productPicker->setEnabled(_productsError.isEmpty()
                               && (_productPicker->count() > 1 || !_productPicker->searchText().isEmpty()));
}

QLineEdit* InvoiceLineEditor::_numberEdit(InvoiceFormField field, const QString& name, const QString& label, int width)
{
    const QString suffix = QString::number(_position + 1);
    auto* edit = new QLineEdit;
    edit->setObjectName(name + QStringLiteral("LineEdit") + suffix);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setLayoutDirection(Qt::LeftToRight);
    auto* formField = new FormField(name + suffix, label, edit);
    if (_isWide) {
        // Table cells: little room around the digits of a 60-pixel field.
        edit->setProperty("compact", true);
        formField->label()->hide();
        formField->setFixedWidth(width);
    }
    _numbers[field] = {edit, formField};
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        _form->setLineNumber(_position, field, text);
    });
    return edit;
}

QWidget* InvoiceLineEditor::headingRow()
{
    auto* heading = new QWidget;
    heading->setObjectName(QStringLiteral("linesHeadingRow"));
    QHBoxLayout* row = invoiceLineEditorTightRow(heading);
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

void InvoiceLineEditor::showLine(const InvoiceFormLine& line,
                                 const QString& currency,
                                 bool canRemove,
                                 const QString& productsError)
{
    // What the state says is shown without being reported back as an edit.
    {
        const QSignalBlocker blocker(_productPicker);
        const std::optional<Product> product = line.itemId ? _form->state().product(*line.itemId) : std::nullopt;
        _productPicker->setSelected(product ? PickerItem {product->id,
                                                          InvoiceFormNotifier::displayName(*product),
                                                          product->code.value_or(QString())}
                                            : PickerItem {QString(), tr("-- اختر --")});
    }
    _productsError = productsError;
    _enablePicker();
    _productField->setError(productsError.isEmpty() ? std::nullopt : std::optional<QString>(productsError));
    if (_descriptionEdit && _descriptionEdit->text() != line.description)
        _descriptionEdit->setText(line.description);
    for (const auto& [field, editors] : _numbers) {
        const QString text = line.text(field);
        if (editors.first->text() != text)
            editors.first->setText(text);
        editors.second->setError(line.error(field));
    }
    const QString total = Formatters::fixed(line.total(), 2);
    _totalLabel->setText(_isWide ? total : total + QStringLiteral(" ") + Formatters::currencyLabel(currency));
    // The wide table keeps a disabled delete button on its last line; a card drops it.
    _removeButton->setEnabled(canRemove);
    _removeButton->setVisible(_isWide || canRemove);
}

} // namespace ledrovo
