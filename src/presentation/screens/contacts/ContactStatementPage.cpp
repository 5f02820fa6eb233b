/*
 * Shows one contact's entries through a stack that displays the table, a label for no entries or
 * an error text, with a totals label under the stack. The constructor builds the widgets once;
 * after that, showLines refills the model and picks the stack page by its index. The model comes
 * from the caller and is not parented here, so the records set by this page are seen by whoever
 * else holds it.
 */
#include "presentation/screens/contacts/ContactStatementPage.h"

#include "gui/theme/AppTheme.h"
#include "kit/DataTableView.h"
#include "kit/KitWidgets.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "providers/contacts/ContactTexts.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ledrovo
{

ContactStatementPage::ContactStatementPage(RecordTableModel<ContactStatementEntry>* statement, QWidget* parent)
    : QWidget(parent)
    , _statement(statement)
{
    auto* statementTable = new DataTableView;
    statementTable->setObjectName(QStringLiteral("statementTable"));
    statementTable->setRecordModel(new RecordFilterProxyModel(_statement, this));
    auto* noLines = new QLabel(tr("لا توجد حركات"));
    noLines->setObjectName(QStringLiteral("statementEmptyLabel"));
    noLines->setAlignment(Qt::AlignCenter);
    _statementError = new QLabel;
    _statementError->setAlignment(Qt::AlignCenter);
    _statementStack = new QStackedWidget;
    // The order of these three calls fixes the indexes that showLines uses: 0 for the table, 1 for
    // the empty label, 2 for the error.
    _statementStack->addWidget(statementTable);
    _statementStack->addWidget(noLines);
    _statementStack->addWidget(_statementError);
    _totalsLabel = new QLabel;
    _totalsLabel->setObjectName(QStringLiteral("statementTotalsLabel"));
    setTextStyle(_totalsLabel, TextStyle::TitleMedium);
    auto* statementLayout = new QVBoxLayout(this);
    statementLayout->addWidget(_statementStack, 1);
    statementLayout->addWidget(_totalsLabel);
}

void ContactStatementPage::showLines(const AsyncValue<QList<ContactStatementEntry>>& lines)
{
    lines.when(
        [&](const QList<ContactStatementEntry>& rows) {
            _statement->setRecords(rows);
            _statementStack->setCurrentIndex(rows.isEmpty() ? 1 : 0);
            // The totals come from the same rows as the table, so both describe one read; an empty
            // list hides the label.
            const ContactTexts::StatementTotals totals = ContactTexts::statementTotals(rows);
            _totalsLabel->setVisible(!rows.isEmpty());
            _totalsLabel->setText(totals.text);
            Tones::apply(_totalsLabel, totals.tone);
        },
        [&] {},
        [&](const QString& error) {
            _statementError->setText(QStringLiteral("Error: ") + error);
            _statementStack->setCurrentIndex(2);
        });
}

} // namespace ledrovo
