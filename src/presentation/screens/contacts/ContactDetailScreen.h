#pragma once

// One customer or supplier: balances and details beside the statement on wide windows, in tabs on narrow
// ones, with editing, switching on or off, deleting and copying the details. The chosen tab lives here, so
// a resize keeps it.

#include "data/repositories/ContactWithBalance.h"
#include "platform/state/AsyncValue.h"
#include "presentation/screens/contacts/ContactDetailPages.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace ledrovo
{

class AppBar;
class ProviderContainer;
class Router;

class PageScaffold;
template <typename T>
class RecordTableModel;
template <typename T, typename Query, typename Figures>
class ListFeed;
struct ContactStatementEntry;
struct DebtListQuery;
struct DebtListTotals;
struct DebtWithContact;

class ContactDetailScreen : public QWidget
{
    Q_OBJECT

public:
    ContactDetailScreen(ProviderContainer& container, Router& router, QString contactId, QWidget* parent = nullptr);

    RecordTableModel<ContactStatementEntry>* statement() const { return _statement; }
    RecordTableModel<DebtWithContact>* debts() const { return _debts; }
    std::optional<ContactWithBalance> contact() const { return _contact; }

    // The wide layout never holds the window wide: it gives way to the narrow one below the desktop width.
    QSize minimumSizeHint() const override { return {320, 240}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _addNarrowActions(const std::function<void()>& edit);
    QWidget* _buildToolbar(const std::function<void()>& edit);
    void _showContact(const AsyncValue<std::optional<ContactWithBalance>>& contact);
    void _readDebts();
    void _applyLayout();
    QCoro::Task<> _toggleActive();
    QCoro::Task<> _confirmDelete();
    void _share();

    ProviderContainer& _container;
    Router& _router;
    QString _contactId;
    std::optional<ContactWithBalance> _contact;
    bool _isDesktop = true;

    PageScaffold* _page;
    QWidget* _desktopBar;
    QLabel* _titleLabel;
    QList<QWidget*> _toggleButtons;
    QLabel* _updatedLabel;
    QLabel* _unsyncedLabel;
    QWidget* _statusBar;
    RecordTableModel<ContactStatementEntry>* _statement;
    RecordTableModel<DebtWithContact>* _debts;
    ContactDetailPages _pages;
    ListFeed<DebtWithContact, DebtListQuery, DebtListTotals>* _debtFeed = nullptr;
};

} // namespace ledrovo
