#pragma once

// The customers and suppliers of the business with their open balances: three tabs (all, customers, vendors),
// a search over names, codes, phones and e-mail, the counts on wide windows, and the way to a new contact and
// to each contact's page. The tab and the search live here, outside either layout, so a resize keeps them. The rows
// are read a page at a time on the database worker and narrowed there; the counts come from grouped reads.

#include "data/repositories/ContactListReader.h"
#include "data/repositories/ContactWithBalance.h"
#include "kit/ListScreenParts.h"
#include "kit/RecordTableModel.h"
#include "platform/state/AsyncValue.h"
#include "presentation/screens/contacts/ContactFilter.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTabBar;

namespace ledrovo
{

class ContactsScreen : public QWidget
{
    Q_OBJECT

public:
    ContactsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    int tabIndex() const { return _tabIndex; }
    QString searchText() const;
    void setSearchText(const QString& text);
    // The rows shown: the tab's contacts that match the search.
    RecordTableModel<ContactWithBalance>* contacts() const { return _contacts; }
    ListPage* page() const { return _page; }

private:
    void _setTab(int index);
    void _readShown();
    void _showCounts(const AsyncValue<ContactFilter::ContactCounts>& counts);
    void _openNew();

    ProviderContainer& _container;
    Router& _router;
    QString _tenantId;
    int _tabIndex = 0;
    AsyncValue<ContactFilter::ContactCounts> _counts = AsyncValue<ContactFilter::ContactCounts>::loading();
    RecordTableModel<ContactWithBalance>* _contacts;
    RecordFilterProxyModel* _shown;
    ListFeed<ContactWithBalance, ContactListQuery, ContactFilter::ContactCounts>* _feed;
    ListPage* _page;

    QWidget* _statsRow;
    QProgressBar* _statsProgress;
    QList<QLabel*> _statValues;
    QTabBar* _tabBar;
    QLabel* _countLabel;
    QLabel* _filterLabel;
};

} // namespace ledrovo
