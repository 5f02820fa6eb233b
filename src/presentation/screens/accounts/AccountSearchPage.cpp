/*
 * Searches the chart of accounts as the user types and lists what is found. The page keeps no
 * query of its own beyond the typed text: each change goes to the chart notifier, the notifier
 * announces its new state, and _render redraws from that state. Pressing back or choosing a row
 * only emits signals, so acting on them is left to whoever listens.
 */
#include "presentation/screens/accounts/AccountSearchPage.h"

#include "kit/AppBar.h"
#include "kit/KitWidgets.h"
#include "kit/MobileListView.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "providers/accounts/ChartOfAccountsNotifier.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// The columns of a found account: its name over its code.
enum class FoundColumn
{
    Name,
    Code,
    Count,
};

} // namespace

AccountSearchPage::AccountSearchPage(ChartOfAccountsNotifier& chart, QWidget* parent)
    : QWidget(parent)
    , _chart(chart)
{
    setObjectName(QStringLiteral("accountSearchPage"));
    auto* bar = new AppBar(QString());
    bar->setObjectName(QStringLiteral("accountSearchAppBar"));
    QToolButton* backButton = bar->addBackButton(QStringLiteral("accountSearchBackButton"));
    connect(bar, &AppBar::backRequested, this, &AccountSearchPage::closed);
    Q_UNUSED(backButton);

    _queryLineEdit = searchLineEdit(tr("ابحث برقم الحساب أو اسمه"), QStringLiteral("accountSearchLineEdit"));
    _clearButton = new QToolButton;
    _clearButton->setObjectName(QStringLiteral("accountSearchClearButton"));
    _clearButton->setIcon(Icons::icon(IconName::Close));
    _clearButton->setToolTip(tr("مسح"));
    bar->addAction(_queryLineEdit);
    bar->addAction(_clearButton);
    connect(
        _queryLineEdit, &QLineEdit::textChanged, this, [this](const QString& query) { _chart.setSearchQuery(query); });
    // Clearing the field emits textChanged, so the chart's query is emptied by the same path as
    // typing.
    connect(_clearButton, &QToolButton::clicked, _queryLineEdit, &QLineEdit::clear);

    using Column = ColumnDescriptor<Account>;
    _found = new RecordTableModel<Account>(
        columnsInOrder<FoundColumn, Account>(
            {{FoundColumn::Name,
              Column::text(tr("اسم الحساب"), [](const Account& account) { return accountDisplayName(account); })
                  .withRole([](const Account&, int role) {
                      return role == Qt::DecorationRole ? QVariant(Icons::icon(IconName::AccountBalance)) : QVariant();
                  })},
             {FoundColumn::Code, Column::text(tr("رقم الحساب"), [](const Account& account) { return account.code; })}}),
        this);
    auto* rows = new RecordFilterProxyModel(_found, this);
    _foundList = new MobileListView(TileParts<FoundColumn> {.title = FoundColumn::Name, .subtitle = FoundColumn::Code});
    _foundList->setObjectName(QStringLiteral("accountSearchResultsList"));
    _foundList->setRecordModel(rows);
    connect(_foundList, &MobileListView::recordActivated, this, [this](int row) {
        // The id is copied out before closed is emitted, since a slot of that signal may reset the
        // search and replace the records. Listeners hear of the closing first and of the choice
        // second.
        const QString accountId = _found->record(row).id;
        emit closed();
        emit accountChosen(accountId);
    });

    _results = new PageScaffold(QString());
    _results->setObjectName(QStringLiteral("accountSearchResults"));
    _results->setAppBarVisible(false);
    _results->setBody(_foundList);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(_results, 1);

    connect(&_chart, &StateNotifierBase::stateChanged, this, &AccountSearchPage::_render);
    // The connection above reports later changes only, so the first drawing is made by hand from
    // the state the chart already holds.
    _render();
}

// Begins a visit with an empty, focused field. A field that is already empty emits no textChanged,
// so the chart then hears nothing.
void AccountSearchPage::start()
{
    _queryLineEdit->clear();
    _queryLineEdit->setFocus();
}

// The first case that fits wins, so the order matters: an empty query asks for one whatever the
// results hold, a missing tenant comes before loading, and only then are the results read.
void AccountSearchPage::_render()
{
    const ChartOfAccountsState& state = _chart.state();
    _clearButton->setVisible(!state.searchQuery.isEmpty());
    if (state.searchQuery.isEmpty()) {
        _results->showEmpty(IconName::Search, tr("ابحث برقم الحساب أو اسمه"));
        return;
    }
    if (state.searchHasNoTenant) {
        _results->showEmpty(IconName::Warning, tr("لم يتم اختيار نشاط تجاري"));
        return;
    }
    if (state.searchResults.isLoading()) {
        _results->showLoading();
        return;
    }
    const QList<Account> found = state.searchResults.valueOr({});
    if (found.isEmpty()) {
        _results->showEmpty(IconName::Search,
                            tr("لا توجد نتائج لـ") + QStringLiteral(" \"") + state.searchQuery + QStringLiteral("\""));
        return;
    }
    // The cases above leave earlier records in the model, so they are replaced before the list is
    // shown again and old results do not flash up.
    _found->setRecords(found);
    _results->showContent();
}

} // namespace ledrovo
