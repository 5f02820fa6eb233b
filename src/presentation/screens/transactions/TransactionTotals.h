#pragma once

// The running totals under the lines of the journal-entry form: the debit and credit totals, grouped as the amount
// fields above them, whether the entry balances, and the difference while it does not. The card takes the tone of
// the balance test.

class QFrame;
class QLabel;

namespace ledrovo
{

class TransactionTotals
{
public:
    // Makes the card, which its place in the form takes over.
    TransactionTotals();

    QFrame* card() const { return _card; }
    void show(double debit, double credit, bool isBalanced);

private:
    QLabel* _debitLabel;
    QLabel* _creditLabel;
    QLabel* _balanceLabel;
    QLabel* _differenceLabel;
    QFrame* _card;
};

} // namespace ledrovo
