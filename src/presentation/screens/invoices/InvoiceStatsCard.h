#pragma once

// The invoice totals of a narrow window: sales, purchases and what is unpaid side by side on one card; a
// spinner while they load and a line saying they failed.

#include "data/repositories/InvoiceListReader.h"
#include "platform/state/AsyncValue.h"

#include <QList>
#include <QWidget>

class QLabel;
class QStackedWidget;

namespace ledrovo
{

class InvoiceStatsCard : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceStatsCard(QWidget* parent = nullptr);

    void showStats(const AsyncValue<InvoiceListTotals>& stats);

private:
    QStackedWidget* _pages;
    QList<QLabel*> _figures;
};

} // namespace ledrovo
