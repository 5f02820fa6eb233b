/*
 * Shows two totals and a balance verdict that the caller has already worked out; nothing is summed
 * here. The constructor makes the four labels and puts them in one card, and each show call
 * rewrites them and recolours the verdict and the card from the same flag.
 */
#include "presentation/screens/transactions/TransactionTotals.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Tone.h"
#include "kit/ContentCard.h"
#include "kit/KitWidgets.h"
#include "platform/money/Money.h"
#include "platform/text/Formatters.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

namespace ledrovo
{

namespace
{

// TransactionTotals is not a QObject and has no tr(), so the texts are looked up in the form
// screen's context.
QString totalsText(const char* text)
{
    return QCoreApplication::translate("ledrovo::TransactionFormScreen", text);
}

QLabel* namedLabel(const char* objectName)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

} // namespace

TransactionTotals::TransactionTotals()
    : _debitLabel(namedLabel("totalDebitLabel"))
    , _creditLabel(namedLabel("totalCreditLabel"))
    , _balanceLabel(namedLabel("balanceLabel"))
    , _differenceLabel(namedLabel("differenceLabel"))
{
    for (QLabel* label : {_debitLabel, _creditLabel, _balanceLabel})
        setTextStyle(label, TextStyle::TitleMedium);
    Tones::apply(_differenceLabel, Tone::Danger);
    _card = contentCard({_debitLabel, _creditLabel, _balanceLabel, _differenceLabel});
    _card->setObjectName(QStringLiteral("totalsFrame"));
}

// The flag alone decides what is seen: with 100 against 80 and isBalanced false, the difference
// label appears and both tones turn to Danger; with true the label is hidden, whatever the two
// amounts are.
void TransactionTotals::show(double debit, double credit, bool isBalanced)
{
    _debitLabel->setText(totalsText("إجمالي المدين:") + QStringLiteral(" ") + Formatters::grouped(debit, 2));
    _creditLabel->setText(totalsText("إجمالي الدائن:") + QStringLiteral(" ") + Formatters::grouped(credit, 2));
    _balanceLabel->setText(isBalanced ? totalsText("القيد متوازن ✓") : totalsText("القيد غير متوازن!"));
    Tones::apply(_balanceLabel, isBalanced ? Tone::Success : Tone::Danger);
    _differenceLabel->setVisible(!isBalanced);
    _differenceLabel->setText(totalsText("الفرق: ")
                              + Formatters::grouped(Money::imbalance(debit, credit, Money::ledgerDecimals), 2));
    Tones::setStyleProperty(_card, "tone", Tones::name(isBalanced ? Tone::Success : Tone::Danger));
}

} // namespace ledrovo
