#pragma once

// The panels of the product page, built from the stored row: the wide layout's information panel and tab of
// linked accounts, and the narrow layout's column of cards, with the small rows, headings and boxes all use.
// They hold no state: the page builds them again whenever the product changes.

#include "data/database/tables/Products.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QWidget;

namespace ledrovo
{
class ProviderContainer;
}

namespace ledrovo::ProductDetailPanels
{

// The header with the kind's avatar, the price, the cost and margin boxes, the unit, category, tax and barcode
// tiles, the stock box for goods that track stock, and the notes. Prices are shown with `decimals`, those of the
// product's currency.
QWidget* infoPanel(const Product& product, int decimals);
// The header, prices, stock and details cards of the narrow layout.
QWidget* mobileCards(const Product& product, int decimals);
// The wide layout's "more information" tab: the description, the linked accounts (each read from the book, a
// click runs `openAccount` with its id) and the system dates and sync state.
QWidget*
additionalInfo(const Product& product, ProviderContainer& container, std::function<void(const QString&)> openAccount);

QLabel* text(const QString& shown, const QString& name = {});
QLabel* styled(QLabel* label, TextStyle style, std::optional<Tone> tone = std::nullopt);
QLabel* dimmed(QLabel* label);
QLabel* bold(QLabel* label);
bool isGoods(const Product& product);
// Blue for goods, purple for services.
QColor kindColour(const Product& product);
IconName kindIcon(const Product& product);
QLabel* inKindColour(QLabel* label, const Product& product);
// The amount at the currency's decimals with its label.
QString money(double amount, const QString& currency, int decimals);
// Rounded to a whole number.
QString whole(double quantity);
// One line: a grey icon, the label, free space, the value at the end. The panel's tiles dim their label too.
QWidget* infoRow(const QString& name, IconName icon, const QString& label, QLabel* value, bool isLabelDimmed);
QWidget* heading(const QString& title);
// The parts one under the other; a page column ends in free space, a card's does not.
QWidget* column(const QList<QWidget*>& parts, int spacing = ThemeData::Spacing::medium, bool isPage = true);
// A titled card: the bold title, a divider, the rows.
QFrame* titledCard(const QString& name, const QString& title, const QList<QWidget*>& rows);
// The orange warning under a stock figure.
QWidget* lowStockNotice(const QString& wording, double opacity);

} // namespace ledrovo::ProductDetailPanels
