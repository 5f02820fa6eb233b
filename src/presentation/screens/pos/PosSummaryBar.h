#pragma once

#include <QFrame>

class QLabel;

namespace ledrovo
{

// The narrow point of sale's bar under the catalogue while the cart has lines: their count, the total and the
// button that opens the cart.
class PosSummaryBar : public QFrame
{
    Q_OBJECT

public:
    explicit PosSummaryBar(QWidget* parent = nullptr);

    void render(int itemCount, double grandTotal);

signals:
    void cartRequested();

private:
    QLabel* _summaryCountLabel = nullptr;
    QLabel* _summaryTotalLabel = nullptr;
};

} // namespace ledrovo
