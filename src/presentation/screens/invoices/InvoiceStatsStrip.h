#pragma once

// The invoice totals of a wide window: sales, purchases and what is unpaid on three small cards, then the kind
// chips. While the totals load or when they failed, an empty band of the same height stands in (the chips
// with it); a new read after a write keeps the figures on show until its own arrive.

#include "data/repositories/InvoiceListReader.h"
#include "platform/state/AsyncValue.h"
#include "providers/invoices/InvoiceList.h"

#include <QList>
#include <QStackedWidget>

class QLabel;
class QPushButton;

namespace ledrovo
{

class InvoiceStatsStrip : public QStackedWidget
{
    Q_OBJECT

public:
    explicit InvoiceStatsStrip(QWidget* parent = nullptr);

    void showStats(const AsyncValue<InvoiceListTotals>& stats);
    // Marks the chip of the kind as chosen.
    void setKind(InvoiceList::Kind kind);

signals:
    void kindChosen(InvoiceList::Kind kind);

private:
    QList<QLabel*> _figures;
    QList<QPushButton*> _kindChips;
};

} // namespace ledrovo
