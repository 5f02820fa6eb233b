#pragma once

#include "data/repositories/ContactStatementEntry.h"
#include "platform/state/AsyncValue.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace ledrovo
{

template <typename T>
class RecordTableModel;

// A contact's statement: its lines in a table (a label when there are none, the failure when they could not be
// read) over the totals of each currency.
class ContactStatementPage : public QWidget
{
    Q_OBJECT

public:
    explicit ContactStatementPage(RecordTableModel<ContactStatementEntry>* statement, QWidget* parent = nullptr);

    // Puts the lines read into the model and shows them; a read still running changes nothing.
    void showLines(const AsyncValue<QList<ContactStatementEntry>>& lines);

private:
    RecordTableModel<ContactStatementEntry>* _statement;
    QStackedWidget* _statementStack;
    QLabel* _statementError;
    QLabel* _totalsLabel;
};

} // namespace ledrovo
