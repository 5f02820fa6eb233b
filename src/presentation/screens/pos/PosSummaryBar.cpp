/*
 * Lays out a card with a count badge, a titled total and a button, and keeps the two labels that
 * change. The bar knows nothing of the cart itself: its owner passes both figures to render()
 * whenever they change and answers cartRequested, which the button's click emits.
 */
#include "presentation/screens/pos/PosSummaryBar.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"
#include "platform/money/BookCurrency.h"
#include "platform/text/Formatters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

PosSummaryBar::PosSummaryBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("cartSummaryBar"));
    setProperty("card", true);
    auto* layout = new QHBoxLayout(this);
    setUniformMargins(layout, ThemeData::Spacing::medium);
    _summaryCountLabel = badge(QStringLiteral("0"));
    _summaryCountLabel->setObjectName(QStringLiteral("cartCountLabel"));
    layout->addWidget(_summaryCountLabel);
    auto* texts = new QVBoxLayout;
    auto* totalTitle = new QLabel(tr("الإجمالي"));
    setTextStyle(totalTitle, TextStyle::BodySmall);
    texts->addWidget(totalTitle, 0, Qt::AlignLeading);
    _summaryTotalLabel = new QLabel;
    _summaryTotalLabel->setObjectName(QStringLiteral("cartSummaryTotalLabel"));
    setTextStyle(_summaryTotalLabel, TextStyle::TitleMedium);
    texts->addWidget(_summaryTotalLabel, 0, Qt::AlignLeading);
    // The stretch gives the texts the spare width, which keeps the badge and the button at the two
    // ends.
    layout->addLayout(texts, 1);
    auto* open = new QPushButton(Icons::icon(IconName::Inventory), tr("عرض السلة"));
    open->setObjectName(QStringLiteral("showCartButton"));
    connect(open, &QPushButton::clicked, this, &PosSummaryBar::cartRequested);
    layout->addWidget(open);
}

void PosSummaryBar::render(int itemCount, double grandTotal)
{
    _summaryCountLabel->setText(QString::number(itemCount));
    // Only a number arrives, so the total is labelled with the book's default currency, without
    // decimals.
    _summaryTotalLabel->setText(Formatters::money(grandTotal, QString(BookCurrency::defaultCode), 0));
}

} // namespace ledrovo
