/*
 * Builds the stacked cards that show one product on a narrow screen: a header, the prices, the
 * stock where it applies, and the details. mobileCards is the entry point; it calls one builder
 * per card and stacks the results in the order they were added. The builders keep no state: they
 * read the Product and make new widgets at each call, so a changed product is shown by building
 * the column again. Rows for missing values are left out, and the questions of margin, low stock
 * and whether stock is shown are put to ProductDetail.
 */
#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"
#include "kit/TintedBox.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/products/ProductDetailPanels.h"
#include "providers/products/ProductDetail.h"
#include "providers/products/ProductForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ledrovo::ProductDetailPanels
{

namespace
{

// The builders here are free functions without a tr() of their own, so the lookup names its
// context by hand. The context is part of the key: under another one the translations would not be
// found and Qt would return the Arabic source text.
QString productMobileCardsText(const char* source)
{
    return QCoreApplication::translate("ledrovo::ProductDetailScreen", source);
}

// The kind badge, the kind and code, the state.
QFrame* headerCard(const Product& product)
{
    auto* headerLine = new QWidget;
    auto* headerRow = new QHBoxLayout(headerLine);
    headerRow->setContentsMargins({});
    auto* avatar = new TintedBox(kindColour(product), 0.2);
    avatar->setFixedSize(60, 60);
    // Icon and box take the same kindColour; the 0.2 goes to the box alone.
    avatar->addWidget(iconLabel(kindIcon(product), 30, kindColour(product)));
    headerRow->addWidget(avatar);
    auto* kindColumn = new QVBoxLayout;
    kindColumn->addWidget(
        bold(inKindColour(text(isGoods(product) ? productMobileCardsText("منتج") : productMobileCardsText("خدمة"),
                               QStringLiteral("kindLabel")),
                          product)));
    // A product without a code gets no label, and the kind then stands alone in the column.
    if (product.code) {
        QLabel* code = dimmed(text(*product.code, QStringLiteral("codeLabel")));
        code->setProperty("monospace", true);
        // The code stays on one line, and the leading alignment below lets its label keep its own
        // width instead of filling the column.
        code->setWordWrap(false);
        kindColumn->addWidget(code, 0, Qt::AlignLeading);
    }
    // The stretch of 1 gives this column the spare width, which pushes the state badge to the far
    // end of the row.
    headerRow->addLayout(kindColumn, 1);
    QLabel* state = badge(product.isActive ? productMobileCardsText("نشط") : productMobileCardsText("غير نشط"),
                          product.isActive ? Tone::Success : Tone::Normal);
    state->setObjectName(QStringLiteral("activeBadge"));
    headerRow->addWidget(state);
    QFrame* frame = card({column({headerLine}, 0, false)});
    frame->setObjectName(QStringLiteral("headerCard"));
    return frame;
}

QFrame* pricesCard(const Product& product, int decimals)
{
    // The selling price needs no condition, so the card has at least this row. Both prices use the
    // product's own currency and the decimals handed in by the caller.
    QList<QWidget*> prices {infoRow(
        QStringLiteral("unitPrice"),
        IconName::Wallet,
        productMobileCardsText("سعر البيع"),
        bold(styled(text(money(product.unitPrice, product.currency, decimals)), TextStyle::TitleMedium, Tone::Success)),
        false)};
    // Cost and margin appear together or not at all: without a margin from marginPercent the cost
    // row is left out too, even if costPrice holds a number. The tone of the margin comes from the
    // product, its text from the computed percentage.
    if (const std::optional<double> margin = ProductDetail::marginPercent(product)) {
        prices.append(infoRow(QStringLiteral("costPrice"),
                              IconName::Wallet,
                              productMobileCardsText("سعر التكلفة"),
                              text(money(product.costPrice, product.currency, decimals)),
                              false));
        prices.append(infoRow(QStringLiteral("margin"),
                              IconName::TrendingUp,
                              productMobileCardsText("هامش الربح"),
                              bold(styled(text(ProductDetail::marginText(*margin)),
                                          TextStyle::TitleMedium,
                                          ProductDetail::cardMarginTone(product))),
                              false));
    }
    // A rate of zero adds no row. The rate is already a percentage, so it is formatted with one
    // decimal and gets the sign without being multiplied: 15 is shown as 15.0%.
    if (product.taxRate > 0)
        prices.append(infoRow(QStringLiteral("taxRate"),
                              IconName::ReceiptLong,
                              productMobileCardsText("نسبة الضريبة"),
                              text(Formatters::fixed(product.taxRate, 1) + QLatin1Char('%')),
                              false));
    return titledCard(QStringLiteral("prices"), productMobileCardsText("الأسعار"), prices);
}

// For goods that track stock: the quantity turns orange at or below the reorder level.
QFrame* stockCard(const Product& product)
{
    // Asked once, since three things below depend on it and must agree: the tone of the quantity,
    // its textColor property and the notice at the end of the card.
    const bool isLow = ProductDetail::isBelowReorderLevel(product);
    QLabel* quantity
        = bold(styled(text(whole(product.stockQuantity) + QLatin1Char(' ') + ProductForm::unitLabel(product.unit)),
                      TextStyle::TitleMedium,
                      isLow ? std::optional<Tone>(Tone::Warning) : std::nullopt));
    // A quantity that is not low was styled without a tone above, so its colour is named here
    // through the property instead. A low one keeps its warning tone.
    if (!isLow)
        quantity->setProperty("textColor", QStringLiteral("primary"));
    QList<QWidget*> stock {infoRow(QStringLiteral("stockQuantity"),
                                   IconName::Inventory,
                                   productMobileCardsText("الكمية المتاحة"),
                                   quantity,
                                   false)};
    // The level is optional. When it is set, it is written with the same unit as the quantity, so
    // the two rows can be compared directly.
    if (product.reorderLevel)
        stock.append(
            infoRow(QStringLiteral("reorderLevel"),
                    IconName::Warning,
                    productMobileCardsText("حد إعادة الطلب"),
                    text(whole(*product.reorderLevel) + QLatin1Char(' ') + ProductForm::unitLabel(product.unit)),
                    false));
    // Added last, so the notice stands below the quantity and, where there is one, the reorder
    // level.
    if (isLow)
        stock.append(lowStockNotice(productMobileCardsText("المخزون منخفض - يجب إعادة الطلب"), 0.1));
    return titledCard(QStringLiteral("stock"), productMobileCardsText("المخزون"), stock);
}

QFrame* detailsCard(const Product& product)
{
    QList<QWidget*> details;
    // Only the presence of the Arabic name is tested, while name and unit are plain members whose
    // rows are added without a condition.
    if (product.nameAr)
        details.append(infoRow(QStringLiteral("nameAr"),
                               IconName::Language,
                               productMobileCardsText("الاسم بالعربية"),
                               text(*product.nameAr),
                               false));
    details.append(infoRow(QStringLiteral("name"),
                           IconName::Language,
                           productMobileCardsText("الاسم بالإنجليزية"),
                           text(product.name),
                           false));
    details.append(infoRow(QStringLiteral("unit"),
                           IconName::Storage,
                           productMobileCardsText("الوحدة"),
                           text(ProductForm::unitLabel(product.unit)),
                           false));
    // Category, description and notes must be both present and non-empty; a stored empty string
    // gives no row. The test for presence comes first because the optional is dereferenced right
    // after it.
    if (product.category && !product.category->isEmpty())
        details.append(infoRow(QStringLiteral("category"),
                               IconName::Filter,
                               productMobileCardsText("الفئة"),
                               text(*product.category),
                               false));
    if (product.barcode)
        details.append(infoRow(QStringLiteral("barcode"),
                               IconName::Search,
                               productMobileCardsText("الباركود"),
                               text(*product.barcode),
                               false));
    if (product.description && !product.description->isEmpty())
        details.append(infoRow(QStringLiteral("description"),
                               IconName::Info,
                               productMobileCardsText("الوصف"),
                               text(*product.description),
                               false));
    if (product.notes && !product.notes->isEmpty())
        details.append(infoRow(
            QStringLiteral("notes"), IconName::Edit, productMobileCardsText("ملاحظات"), text(*product.notes), false));
    return titledCard(QStringLiteral("details"), productMobileCardsText("تفاصيل"), details);
}

} // namespace

QWidget* mobileCards(const Product& product, int decimals)
{
    // The list order is the order on the screen, so the stock card has to be appended between the
    // prices and the details.
    QList<QWidget*> cards {headerCard(product), pricesCard(product, decimals)};
    if (ProductDetail::showsStock(product))
        cards.append(stockCard(product));
    cards.append(detailsCard(product));
    return column(cards);
}

} // namespace ledrovo::ProductDetailPanels
