#pragma once

// The customers and suppliers of the business with their open balances: three tabs (all, customers, vendors),
// a search over names, codes, phones and e-mail, the counts on wide windows, and the way to a new contact and
// to each contact's page. The tab and the search live here, outside either layout, so a resize keeps them. The rows
// are read a page at a time on the database worker and narrowed there; the counts come from grouped reads.

#include "data/repositories/ContactListReader.h"
#include "data/repositories/ContactWithBalance.h"
#include "kit/ListScreen.h"
#include "platform/state/AsyncValue.h"
#include "providers/contacts/ContactFilter.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTabBar;

namespace ledrovo
{

// The columns of the list: the table's seven, then the two lines of a tile, which the table hides.
enum class ContactColumn
{
    Code,
    Name,
    Type,
    Phone,
    Receivable,
    Payable,
    Status,
    // The phone and the type, under the name of a tile.
    TileLine,
    // The balance, on the trailing side of a tile.
    Balance,
    Count,
};

class ContactsScreen : public RecordListScreen<ContactWithBalance>
{
    Q_OBJECT

public:
    ContactsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    int tabIndex() const { return _tabIndex; }
    // The rows shown: the tab's contacts that match the search.
    RecordTableModel<ContactWithBalance>* contacts() const { return records(); }

private:
    void _buildActions();
    void _buildStats();
    void _buildTabs();
    void _buildList();
    void _setTab(int index);
    void _readShown();
    void _showCounts(const AsyncValue<ContactFilter::ContactCounts>& counts);
    void _openNew();

    ProviderContainer& _container;
    Router& _router;
    QString _tenantId;
    int _tabIndex = 0;
    AsyncValue<ContactFilter::ContactCounts> _counts = AsyncValue<ContactFilter::ContactCounts>::loading();
    ListFeed<ContactWithBalance, ContactListQuery, ContactFilter::ContactCounts>* _feed;

    QWidget* _statsRow;
    QProgressBar* _statsProgress;
    QList<QLabel*> _statValues;
    QTabBar* _tabBar;
    QLabel* _countLabel;
    QLabel* _filterLabel;
};

} // namespace ledrovo
