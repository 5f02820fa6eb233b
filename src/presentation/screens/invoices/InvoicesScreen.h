#pragma once

// The tenant's sales and purchase invoices ("/invoices"), on the kit's list page. On a wide window: a toolbar with
// the search field and the status choice, the totals with the kind chips, the table and a status bar; on a narrow
// one: the app bar with the status menu, the search field, the kind tabs, the totals card and a list of cards. The
// kind, the status and the search text live in this object, so a change of width keeps them. The rows are read a
// page at a time on the database worker, narrowed there, and updated by id after a write; the totals and the count
// come from one grouped read. A row opens the invoice's details; the empty table offers the quick-create dialog.

#include "data/repositories/InvoiceListReader.h"
#include "data/repositories/InvoiceWithDetails.h"
#include "kit/ListScreen.h"
#include "platform/state/AsyncValue.h"
#include "providers/invoices/InvoiceList.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;

namespace ledrovo
{

class InvoiceStatsStrip;
class PartOnFirstShow;

class InvoicesScreen : public RecordListScreen<InvoiceWithDetails>
{
    Q_OBJECT

public:
    InvoicesScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    const InvoiceList::Filter& filter() const { return _filter; }
    void setKind(InvoiceList::Kind kind);
    void setStatusFilter(const QString& status);
    // The invoices read so far after the kind, status and search filters.
    const QList<InvoiceWithDetails>& shownInvoices() const;
    void openInvoice(const QString& invoiceId);
    QCoro::Task<> openQuickCreate();

private:
    void _buildFilters();
    void _buildBands();
    QTabBar* _makeKindTabs(QWidget* parent);
    void _buildList();
    void _openNew();
    void _renderTotals(const AsyncValue<InvoiceListTotals>& totals);
    void _readFiltered();

    ProviderContainer& _container;
    Router& _router;
    QString _tenantId;
    InvoiceList::Filter _filter;

    ListFeed<InvoiceWithDetails, InvoiceListQuery, InvoiceListTotals>* _feed;
    // The narrow window's kind tabs and figures card, made when first shown.
    PartOnFirstShow* _narrowTabs = nullptr;
    PartOnFirstShow* _narrowStats = nullptr;
    AsyncValue<InvoiceListTotals> _totals = AsyncValue<InvoiceListTotals>::loading();
    QComboBox* _statusBox = nullptr;
    InvoiceStatsStrip* _desktopStats = nullptr;
    QPushButton* _quickCreateButton = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _filterLabel = nullptr;
};

} // namespace ledrovo
