/*
 * Shows the invoice's subtotal, discount, tax and total. The constructor builds the rows once
 * around labels that render fills from the state. The discount and tax rows are hidden rather than
 * removed when they have nothing to show, so they can return with the next change.
 */
#include "presentation/screens/invoiceform/InvoiceTotalsCard.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Tone.h"
#include "kit/ContentCard.h"
#include "kit/HeadedCard.h"
#include "kit/KitWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

QLabel* amountLabel(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    return label;
}

// Puts a title and its amount at opposite ends of one row in the same style. The row becomes the
// amount label's parent, while the card keeps a pointer to update its text.
QWidget* totalRow(const QString& label, QLabel* amount, TextStyle style)
{
    auto* title = new QLabel(label);
    setTextStyle(title, style);
    setTextStyle(amount, style);
    auto* host = new QWidget;
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ThemeData::Spacing::small);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(amount);
    return host;
}

} // namespace

// The amount labels are made in the initialisers because totalRow needs them when the body builds
// the rows.
InvoiceTotalsCard::InvoiceTotalsCard(bool isWide, QWidget* parent)
    : QWidget(parent)
    , _subtotalLabel(amountLabel(QStringLiteral("subtotalLabel")))
    , _discountLabel(amountLabel(QStringLiteral("discountTotalLabel")))
    , _taxLabel(amountLabel(QStringLiteral("taxTotalLabel")))
    , _totalLabel(amountLabel(QStringLiteral("totalLabel")))
{
    QList<QWidget*> rows {totalRow(tr("المجموع الفرعي"), _subtotalLabel, TextStyle::Body)};
    // The discount and tax rows are kept as members, since render shows and hides the whole row,
    // title included.
    _discountRow = totalRow(tr("الخصم"), _discountLabel, TextStyle::Body);
    Tones::apply(_discountLabel, Tone::Danger);
    _taxRow = totalRow(tr("الضريبة"), _taxLabel, TextStyle::Body);
    rows << _discountRow << _taxRow << divider() << totalRow(tr("الإجمالي"), _totalLabel, TextStyle::TitleLarge);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(isWide ? headedCard(IconName::BarChart, new QLabel(tr("الإجماليات")), rows) : contentCard(rows));
}

void InvoiceTotalsCard::render(const InvoiceFormState& state)
{
    const QString& currency = state.currency;
    _subtotalLabel->setText(InvoiceFormNotifier::amountText(state.subtotal(), currency, state.decimals));
    // The discount is stored as a positive amount and shown as a deduction: 15 is passed on as
    // -15. The row's visibility is decided by the unnegated value.
    _discountLabel->setText(InvoiceFormNotifier::amountText(-state.totalDiscount(), currency, state.decimals));
    _discountRow->setVisible(state.totalDiscount() > 0.0);
    _taxLabel->setText(InvoiceFormNotifier::amountText(state.totalTax(), currency, state.decimals));
    _taxRow->setVisible(state.totalTax() > 0.0);
    _totalLabel->setText(InvoiceFormNotifier::amountText(state.total(), currency, state.decimals));
}

} // namespace ledrovo
