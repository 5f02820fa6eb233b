/*
 * Builds the cart's small widgets and the sheets and dialog opened over it, as free functions that
 * keep no state and never change the cart. Answers come back in two ways: a sheet closes with an
 * int, while a contact or a typed text is written through a shared_ptr the caller holds, so it can
 * still be read once the widgets are gone. Editing a line takes two steps: lineOptions closes with
 * a LineValue, which is the kind of number lineValueDialog takes as `which`. The two sheets must
 * be shown inside a BottomSheet, because their handlers look it up to close it.
 */
#include "presentation/screens/pos/PosCartParts.h"

#include "data/repositories/AmountChecks.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/ColumnDescriptor.h"
#include "kit/FormDialog.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/ListTile.h"
#include "kit/MobileListView.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "kit/TextField.h"
#include "platform/money/BookCurrency.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"
#include "presentation/screens/pos/PosCartLine.h"
#include "presentation/screens/pos/PosProductGrid.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace PosCartParts
{

// The text is for display: it has no decimals and carries the book's default currency, whatever
// currency a product is priced in. Keep the double for any further arithmetic.
QString withCurrency(double amount)
{
    return Formatters::money(amount, QString(BookCurrency::defaultCode), 0);
}

namespace
{

// Free functions have no tr(), so the translation context is given by hand. It must stay the
// panel's class name as the translations know it: with another context Qt finds no entry and
// returns the Arabic source text.
QString posCartPartsText(const char* text)
{
    return QCoreApplication::translate("ledrovo::PosCartPanel", text);
}

// The columns of the customers a sale may go to, a tile each.
enum class CustomerChoiceColumn
{
    Name,
    Phone,
    // Not a column. It stays last, so that its value, 2, is the number of columns above it.
    Count,
};

} // namespace

// Returned without a parent, so the caller must put it in a layout or delete it. The stretches
// before and after the three items keep them in the middle of whatever height the panel has.
QWidget* emptyState()
{
    auto* empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    emptyLayout->addWidget(
        iconLabel(IconName::Inventory, 64, AppTheme::current().onSurfaceVariant), 0, Qt::AlignCenter);
    auto* emptyTitle = new QLabel(posCartPartsText("السلة فارغة"));
    emptyTitle->setObjectName(QStringLiteral("emptyCartLabel"));
    setTextStyle(emptyTitle, TextStyle::TitleMedium);
    emptyLayout->addWidget(emptyTitle, 0, Qt::AlignCenter);
    auto* emptyHint = new QLabel(posCartPartsText("اضغط على منتج لإضافته"));
    setTextStyle(emptyHint, TextStyle::BodySmall);
    emptyLayout->addWidget(emptyHint, 0, Qt::AlignCenter);
    emptyLayout->addStretch();
    return empty;
}

// The texts are fixed when the row is built and nothing here updates them, so a changed total
// needs a new row. The stretch between the two labels pushes them to opposite ends.
QWidget* totalRow(const QString& name, const QString& label, const QString& amount, bool isBold)
{
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* labelText = new QLabel(label);
    auto* amountText = new QLabel(amount);
    amountText->setObjectName(name + QStringLiteral("Label"));
    // Amounts read left to right, so "-200 ج.س" keeps its sign in front.
    amountText->setLayoutDirection(Qt::LeftToRight);
    if (isBold) {
        setTextStyle(labelText, TextStyle::TitleMedium);
        setTextStyle(amountText, TextStyle::TitleMedium);
    }
    rowLayout->addWidget(labelText);
    rowLayout->addStretch();
    rowLayout->addWidget(amountText);
    return row;
}

// The list pulls contacts through the model's loader, and a tap on a row or on the walk-in button
// closes the sheet with a number. The walk-in button leaves `picked` as it was, so the caller must
// look at the closing value, or start from an empty optional, to tell the two answers apart.
QWidget*
customerPicker(ProviderContainer& container, int minimumHeightPixels, std::shared_ptr<std::optional<Contact>> picked)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("customerPickerSheet"));
    auto* layout = new QVBoxLayout(content);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(posCartPartsText("اختر العميل"));
    setTextStyle(title, TextStyle::TitleMedium);
    header->addWidget(title);
    header->addStretch();
    auto* walkIn = new QPushButton(posCartPartsText("عميل عادي"));
    walkIn->setObjectName(QStringLiteral("walkInCustomerButton"));
    walkIn->setFlat(true);
    header->addWidget(walkIn);
    layout->addLayout(header);

    using Column = ColumnDescriptor<Contact>;
    using enum CustomerChoiceColumn;
    // The model is a child of the sheet's content, as are the handlers' contexts below, so they
    // all end with the sheet.
    auto* model = new RecordTableModel<Contact>(
        columnsInOrder<CustomerChoiceColumn, Contact>(
            {{Name,
              Column::text(posCartPartsText("الاسم"),
                           [](const Contact& contact) {
                               // The Arabic name wins when there is one. A name that is present
                               // but empty counts as missing, so the tile falls back to the main
                               // name instead of showing a blank title.
                               return contact.nameAr && !contact.nameAr->isEmpty() ? *contact.nameAr : contact.name;
                           })},
             {Phone,
              Column::text(posCartPartsText("الهاتف"),
                           [](const Contact& contact) { return contact.phone.value_or(QString()); })}}),
        content);
    // A sale is to a customer: suppliers and switched-off contacts are not offered. The customers are read a page
    // at a time as the list is scrolled.
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    // The loader below holds this shared_ptr too, which keeps the reader alive for pages asked for
    // after this function has returned.
    std::shared_ptr<ContactListReader> reader = container.read(contactListReaderProvider);
    const ContactListQuery query {
        .tenantId = tenantId.value_or(QString()), .contactType = ContactType::Customer, .isActive = true};
    model->setRecordKey([](const Contact& contact) { return contact.id; });
    // The content is the context object, so a load that fails after the sheet is destroyed does
    // not reach this handler and its dangling pointer.
    QObject::connect(model, &RecordTableModelBase::loadFailed, content, [content](const QString& message) {
        SnackBarMessenger::of(content)->showMessage(posCartPartsText("خطأ: ") + message, Tone::Danger);
    });
    // Everything is captured by value because the loader runs later, as the list scrolls. Without
    // a current tenant the query carries an empty id, and the count is forced to 0 so that no
    // contacts are requested under it.
    model->setLoader([reader, query, hasTenant = tenantId.has_value()](qint64 offset, int count) {
        return reader->contacts(query, offset, hasTenant ? count : 0);
    });
    auto* rows = new RecordFilterProxyModel(model, content);
    auto* list = new MobileListView(TileParts<CustomerChoiceColumn> {.title = Name, .subtitle = Phone});
    list->setObjectName(QStringLiteral("customerPickerList"));
    list->setRecordModel(rows);
    list->setMinimumHeight(minimumHeightPixels);
    layout->addWidget(list, 1);
    // The picked row, or -1 for the walk-in customer; the picked contact is kept before the sheet goes.
    QObject::connect(walkIn, &QPushButton::clicked, content, [content] { BottomSheet::of(content)->close(-1); });
    QObject::connect(list, &MobileListView::recordActivated, content, [content, model, picked](int row) {
        *picked = model->record(row);
        BottomSheet::of(content)->close(row);
    });

    return content;
}

// The sheet closes with 0 for the quantity, 1 for the discount, 2 for the price and -1 for
// removal. Nothing is applied here; acting on the number is up to the caller.
QWidget* lineOptions(const PosCartItem& item)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("lineOptionsSheet"));
    auto* layout = new QVBoxLayout(content);
    auto* title = new QLabel(PosProductCard::displayName(item.product));
    setTextStyle(title, TextStyle::TitleMedium);
    layout->addWidget(title);
    // The click handler copies `content` and `value` rather than referring to this lambda's
    // arguments, which are gone long before a tile is pressed.
    const auto option
        = [content, layout](const QString& name, IconName icon, const QString& text, int value, Tone tone) {
              auto* tile = new ListTile(icon, text, {}, tone);
              tile->setObjectName(name);
              QObject::connect(
                  tile, &ListTile::clicked, content, [content, value] { BottomSheet::of(content)->close(value); });
              layout->addWidget(tile);
          };
    option(
        QStringLiteral("editQuantityTile"), IconName::Edit, posCartPartsText("تعديل الكمية"), Quantity, Tone::Normal);
    option(QStringLiteral("addDiscountTile"),
           IconName::TrendingDown,
           posCartPartsText("إضافة خصم"),
           Discount,
           Tone::Normal);
    option(QStringLiteral("changePriceTile"), IconName::Currency, posCartPartsText("تغيير السعر"), Price, Tone::Normal);
    // LineValue starts at 0, so -1 cannot be mistaken for one of its values.
    option(QStringLiteral("removeLineTile"), IconName::Delete, posCartPartsText("حذف"), -1, Tone::Danger);
    return content;
}

// `which` picks the texts, the value shown first and the bounds. Anything other than Quantity or
// Discount is treated as the price, so the -1 of the remove option must be handled before coming
// here. If the dialog is dismissed, `typed` keeps what the caller put in it.
FormDialog* lineValueDialog(const PosCartItem& item, int which, std::shared_ptr<QString> typed, QWidget* parent)
{
    // The name is also the stem of the field's object name: "price" gives "priceLineEdit".
    QString name;
    QString title;
    QString label;
    QString suffix;
    QString prefilled;
    QString acceptLabel = posCartPartsText("تحديث");
    if (which == Quantity) {
        name = QStringLiteral("quantity");
        title = posCartPartsText("تعديل الكمية");
        label = posCartPartsText("الكمية");
        // Decimals stay: 2.5 shows as 2.5, 3 as 3.
        prefilled = PosCartLine::quantityText(item.quantity);
    } else if (which == Discount) {
        name = QStringLiteral("discount");
        title = posCartPartsText("إضافة خصم");
        label = posCartPartsText("نسبة الخصم %");
        suffix = QStringLiteral("%");
        prefilled = Formatters::shortest(item.discount);
        acceptLabel = posCartPartsText("تطبيق");
    } else {
        name = QStringLiteral("price");
        title = posCartPartsText("تغيير السعر");
        label = posCartPartsText("السعر");
        // The price is edited in the product's own currency, unlike the totals, which withCurrency
        // shows in the book's.
        suffix = Formatters::currencyLabel(item.product.currency);
        prefilled = Formatters::shortest(item.unitPrice);
    }
    QLineEdit* edit = boundedLineEdit(name + QStringLiteral("LineEdit"), InputLimits::amountLength);
    edit->setText(prefilled);
    // Only a hint to on-screen keyboards. Letters can still be typed or pasted, so the check on
    // confirming is what keeps them out.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* holder = new QWidget;
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(edit, 1);
    if (!suffix.isEmpty())
        holderLayout->addWidget(new QLabel(suffix));
    auto* field = new FormField(name, label, holder);
    // Held to the bounds the invoice's lines keep: refused under the field, never clamped or read as 0. An empty
    // field keeps the line's value.
    const AmountField bounds = which == Quantity ? AmountField::Quantity
        : which == Discount                      ? AmountField::DiscountPercent
                                                 : AmountField::UnitPrice;
    // The dialog and its field are gone once it has answered: the text is kept when the user confirms.
    auto* dialog = new FormDialog(
        name,
        title,
        acceptLabel,
        field,
        [edit, typed, field, bounds] {
            // Only the refusal is used from this reading. The caller gets the text, not a number,
            // and has to read it again.
            const std::optional<QString> refused = amountchecks::readTyped(bounds, edit->text(), 0.0).refusal;
            // Set on each press, refused or not, so that a corrected amount does not leave the
            // message of the previous attempt under the field.
            field->setError(refused);
            if (refused)
                return false;
            *typed = edit->text();
            // True is returned only after the text is stored, so an accepted dialog has always
            // filled `typed`.
            return true;
        },
        parent);
    edit->setFocus();
    // With the old value selected, the first key typed replaces it instead of adding digits to it.
    edit->selectAll();
    return dialog;
}

} // namespace PosCartParts

} // namespace ledrovo
