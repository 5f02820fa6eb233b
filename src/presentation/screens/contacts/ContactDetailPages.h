#pragma once

// The statement, the contact's debts and the details of a contact's page, placed by the layout: on wide windows
// the details in a side panel and the statement and the debts in tabs, on narrow ones the details and the
// statement in tabs. The chosen tab is kept from one layout to the other.

#include "data/repositories/ContactStatementEntry.h"
#include "data/repositories/ContactWithBalance.h"
#include "data/repositories/DebtWithContact.h"

class QStackedWidget;
class QTabWidget;
class QWidget;

namespace ledrovo
{

class ContactStatementPage;
template <typename T>
class RecordTableModel;

class ContactDetailPages
{
public:
    // The pages belong to `screen`; object names: contactDebtsTable, contactTabWidget.
    ContactDetailPages(QWidget* screen,
                       RecordTableModel<ContactStatementEntry>* statement,
                       RecordTableModel<DebtWithContact>* debts);

    QStackedWidget* panelHost() const { return _panelHost; }
    QTabWidget* tabs() const { return _tabs; }
    ContactStatementPage* statementPage() const { return _statementPage; }

    // Rebuilds the details of `contact` and puts each page where the layout wants it.
    void place(const ContactWithBalance& contact, bool isDesktop);

private:
    QWidget* _screen;
    ContactStatementPage* _statementPage;
    QWidget* _debtsPage;
    QWidget* _infoPage;
    QStackedWidget* _panelHost;
    QTabWidget* _tabs;
};

} // namespace ledrovo
