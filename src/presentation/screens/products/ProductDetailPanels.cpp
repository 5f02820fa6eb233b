/*
 * Turns a product into the detail page's side panel, using small builders for labels, rows, cards
 * and notices. The styling helpers change the label they are given and return the same pointer, so
 * calls nest from the inside out, as in bold(styled(text(...))). infoPanel() collects the parts in
 * a list, skipping what the product lacks, and column() stacks them and takes them over. Values
 * and theme colours are read while building, so a changed product or theme needs a new panel.
 */
#include "presentation/screens/products/ProductDetailPanels.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"
#include "kit/TintedBox.h"
#include "platform/text/Formatters.h"
#include "providers/products/ProductDetail.h"
#include "providers/products/ProductForm.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo::ProductDetailPanels
{

namespace
{

QString productDetailPanelsText(const char* source)
{
    return QCoreApplication::translate("ledrovo::ProductDetailScreen", source);
}

} // namespace

// Wrapping is on by default here; infoRow() turns it off again for its values.
QLabel* text(const QString& shown, const QString& name)
{
    auto* label = new QLabel(shown);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// Without a tone only the text style is set, and the label's colour is left to the caller.
QLabel* styled(QLabel* label, TextStyle style, std::optional<Tone> tone)
{
    setTextStyle(label, style);
    if (tone)
        Tones::apply(label, *tone);
    return label;
}

// Writes the same "textColor" property as inKindColour(), so when both are applied to a label the
// later call wins.
QLabel* dimmed(QLabel* label)
{
    label->setProperty("textColor", QStringLiteral("dimmed"));
    return label;
}

// The "emphasis" property is not only decoration: infoRow() reads it to tell that the weight was
// chosen on purpose. Make a value bold before passing it to infoRow().
QLabel* bold(QLabel* label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setProperty("emphasis", QStringLiteral("bold"));
    return label;
}

// The kind's colours and icon hang on this one test, so any type other than goods gets the
// tertiary colour and the Build icon.
bool isGoods(const Product& product)
{
    return product.productType == producttype::goods;
}

QColor kindColour(const Product& product)
{
    return isGoods(product) ? AppTheme::current().primary : AppTheme::current().tertiary;
}

IconName kindIcon(const Product& product)
{
    return isGoods(product) ? IconName::Inventory : IconName::Build;
}

// Names the colour that kindColour() returns as a value; the two must be changed together or texts
// and icons of one kind will differ.
QLabel* inKindColour(QLabel* label, const Product& product)
{
    label->setProperty("textColor", isGoods(product) ? QStringLiteral("primary") : QStringLiteral("tertiary"));
    return label;
}

QString money(double amount, const QString& currency, int decimals)
{
    return Formatters::money(amount, currency, decimals);
}

// Rounds to the nearest whole number with halves away from zero: 2.5 gives "3" and -2.5 gives
// "-3". Going through an integer also means -0.4 shows as "0" and not "-0". The quantity has to
// fit a long long.
QString whole(double quantity)
{
    return QString::number(std::llround(quantity));
}

// Puts an icon and a caption at one end and the caller's value label at the other. The name is a
// stem: "panelUnit" gives "panelUnitRow" and "panelUnitValueLabel", replacing any name the value
// label had. `value` must not be null, and the row becomes its parent.
QWidget* infoRow(const QString& name, IconName icon, const QString& label, QLabel* value, bool isLabelDimmed)
{
    auto* row = new QWidget;
    row->setObjectName(name + QStringLiteral("Row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, ThemeData::Spacing::extraSmall, 0, ThemeData::Spacing::extraSmall);
    line->addWidget(iconLabel(icon, 20, AppTheme::current().onSurfaceVariant));
    QLabel* caption = text(label);
    if (isLabelDimmed)
        dimmed(caption);
    line->addWidget(caption);
    line->addStretch();
    value->setObjectName(name + QStringLiteral("ValueLabel"));
    value->setWordWrap(false);
    // Lets the user select a value, such as a barcode, to copy it.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Setting the medium weight on a label that went through bold() would make it lighter again,
    // so only unmarked values get it.
    if (value->property("emphasis").isNull()) {
        QFont font = value->font();
        font.setWeight(QFont::Medium);
        value->setFont(font);
    }
    line->addWidget(value);
    return row;
}

QWidget* heading(const QString& title)
{
    return styled(text(title), TextStyle::SectionHeader);
}

// Stacks the parts in list order inside even margins. The parts come in without a parent and
// belong to the holder once added, so a part can be used in one column only.
QWidget* column(const QList<QWidget*>& parts, int spacing, bool isPage)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    layout->setSpacing(spacing);
    for (QWidget* part : parts)
        layout->addWidget(part);
    // On a page the stretch takes the spare height and keeps the parts at the top; a card passes
    // false and stays as tall as its content.
    if (isPage)
        layout->addStretch();
    return holder;
}

// Puts the title and a divider before the caller's rows. The name is a stem here too: "prices"
// gives "pricesCard".
QFrame* titledCard(const QString& name, const QString& title, const QList<QWidget*>& rows)
{
    QList<QWidget*> content {styled(text(title), TextStyle::TitleMedium), divider()};
    content.append(rows);
    QFrame* frame = card({column(content, ThemeData::Spacing::small, false)});
    frame->setObjectName(name + QStringLiteral("Card"));
    return frame;
}

QWidget* lowStockNotice(const QString& wording, double opacity)
{
    auto* box = new TintedBox(AppTheme::current().warning.foreground, opacity);
    box->setObjectName(QStringLiteral("lowStockBox"));
    // The box is filled through addWidget(), so the row's layout needs a widget of its own to
    // carry it.
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins({});
    row->addWidget(iconLabel(IconName::Warning, 18, AppTheme::current().warning.foreground));
    // The stretch gives the wording all the width beside the icon, so it wraps only when it has
    // to.
    row->addWidget(styled(text(wording, QStringLiteral("lowStockLabel")), TextStyle::BodySmall, Tone::Warning), 1);
    box->addWidget(line);
    return box;
}

namespace
{

// The kind's avatar over the name, and the English name under an Arabic one.
QWidget* panelHeader(const Product& product)
{
    auto* avatar = new TintedBox(kindColour(product), 0.2);
    // The fixed size keeps the avatar square, and the stretches on both sides of it centre it in
    // the panel.
    avatar->setFixedSize(80, 80);
    avatar->addWidget(iconLabel(kindIcon(product), 40, kindColour(product)));
    auto* avatarRow = new QHBoxLayout;
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins({});
    avatarRow->addStretch();
    avatarRow->addWidget(avatar);
    avatarRow->addStretch();
    headerColumn->addLayout(avatarRow);
    QLabel* name
        = styled(text(ProductDetail::displayName(product), QStringLiteral("panelNameLabel")), TextStyle::TitleLarge);
    name->setAlignment(Qt::AlignCenter);
    headerColumn->addWidget(name);
    if (product.nameAr) {
        QLabel* english = styled(text(product.name, QStringLiteral("panelEnglishNameLabel")), TextStyle::BodySmall);
        english->setAlignment(Qt::AlignCenter);
        headerColumn->addWidget(english);
    }
    return header;
}

// The selling price, then the cost and the margin when the margin can be told.
void addPanelPrices(QList<QWidget*>& parts, const Product& product, int decimals)
{
    const ThemeData& theme = AppTheme::current();
    auto* price = new TintedBox(theme.success.foreground);
    price->setObjectName(QStringLiteral("priceBox"));
    price->addWidget(styled(text(productDetailPanelsText("سعر البيع")), TextStyle::BodySmall, Tone::Success));
    price->addWidget(
        bold(styled(text(money(product.unitPrice, product.currency, decimals), QStringLiteral("panelPriceLabel")),
                    TextStyle::TitleLarge,
                    Tone::Success)));
    parts.append(price);
    // The test is whether a margin exists, not its value, so a margin of 0 still shows both boxes.
    // Without one the cost is left out as well.
    if (const std::optional<double> margin = ProductDetail::marginPercent(product)) {
        auto* figures = new QWidget;
        auto* figureRow = new QHBoxLayout(figures);
        figureRow->setContentsMargins({});
        auto* cost = new TintedBox(theme.onSurfaceVariant);
        cost->setObjectName(QStringLiteral("costBox"));
        cost->addWidget(styled(text(productDetailPanelsText("التكلفة")), TextStyle::BodySmall));
        // The cost has the price's decimals but no currency beside it.
        cost->addWidget(bold(text(Formatters::fixed(product.costPrice, decimals), QStringLiteral("panelCostLabel"))));
        // One tone colours the margin's box, caption and figure, so they cannot disagree.
        const Tone tone = ProductDetail::panelMarginTone(*margin);
        auto* marginBox = new TintedBox(theme.tone(tone).foreground);
        marginBox->setObjectName(QStringLiteral("marginBox"));
        marginBox->addWidget(styled(text(productDetailPanelsText("الهامش")), TextStyle::BodySmall, tone));
        marginBox->addWidget(bold(styled(text(ProductDetail::marginText(*margin), QStringLiteral("panelMarginLabel")),
                                         TextStyle::TitleMedium,
                                         tone)));
        // Equal stretches split the width evenly between cost and margin, whatever the length of
        // their figures.
        figureRow->addWidget(cost, 1);
        figureRow->addWidget(marginBox, 1);
        parts.append(figures);
    }
}

// The stock box, orange with a warning at or below the reorder level.
QWidget* panelStock(const Product& product)
{
    const ThemeData& theme = AppTheme::current();
    // Decided once and used for the tint, the figure's colour and the notice, so the box stays
    // consistent.
    const bool isLow = ProductDetail::isBelowReorderLevel(product);
    auto* stock = new TintedBox(isLow ? theme.warning.foreground : theme.primary);
    stock->setObjectName(QStringLiteral("stockBox"));
    auto* stockLine = new QWidget;
    auto* stockRow = new QHBoxLayout(stockLine);
    stockRow->setContentsMargins({});
    stockRow->addWidget(text(productDetailPanelsText("الكمية المتاحة")));
    stockRow->addStretch();
    // The figure is rounded for display only, while the low-stock test works on the product
    // itself: a stock of 2.6 reads "3".
    QLabel* quantity = bold(styled(text(whole(product.stockQuantity), QStringLiteral("panelStockLabel")),
                                   TextStyle::TitleLarge,
                                   isLow ? std::optional<Tone>(Tone::Warning) : std::nullopt));
    // A low quantity already has its colour from the warning tone, so the primary colour is set
    // only when there is none.
    if (!isLow)
        quantity->setProperty("textColor", QStringLiteral("primary"));
    stockRow->addWidget(quantity);
    stock->addWidget(stockLine);
    if (isLow)
        stock->addWidget(lowStockNotice(productDetailPanelsText("المخزون منخفض!"), 0.2));
    return stock;
}

} // namespace

// Adds the parts in the order they appear on screen. The stock and notes sections bring their own
// divider and heading, so leaving one out leaves no stray line behind. `decimals` applies to the
// price and the cost, not to the stock or the tax.
QWidget* infoPanel(const Product& product, int decimals)
{
    QList<QWidget*> parts {panelHeader(product)};
    addPanelPrices(parts, product, decimals);
    parts.append(divider());
    parts.append(infoRow(QStringLiteral("panelUnit"),
                         IconName::Storage,
                         productDetailPanelsText("الوحدة"),
                         text(ProductForm::unitLabel(product.unit)),
                         true));
    if (product.category)
        parts.append(infoRow(QStringLiteral("panelCategory"),
                             IconName::Filter,
                             productDetailPanelsText("الفئة"),
                             text(*product.category),
                             true));
    // A rate of zero gets no row. The rate is already a percentage and is not multiplied: 15 is
    // shown as 15 followed by the percent sign.
    if (product.taxRate > 0)
        parts.append(infoRow(QStringLiteral("panelTax"),
                             IconName::ReceiptLong,
                             productDetailPanelsText("الضريبة"),
                             text(Formatters::shortest(product.taxRate) + QLatin1Char('%')),
                             true));
    if (product.barcode)
        parts.append(infoRow(QStringLiteral("panelBarcode"),
                             IconName::Search,
                             productDetailPanelsText("الباركود"),
                             text(*product.barcode),
                             true));
    // ProductDetail decides whether stock matters for this product; the low-stock warning lives
    // inside this section and disappears with it.
    if (ProductDetail::showsStock(product)) {
        parts.append(divider());
        parts.append(heading(productDetailPanelsText("المخزون")));
        parts.append(panelStock(product));
    }
    // Empty notes count as none, so the heading never stands over a blank text.
    if (product.notes && !product.notes->isEmpty()) {
        parts.append(divider());
        parts.append(heading(productDetailPanelsText("ملاحظات")));
        parts.append(text(*product.notes, QStringLiteral("panelNotesLabel")));
    }
    return column(parts);
}

} // namespace ledrovo::ProductDetailPanels
