#pragma once

#include "core/widgets/AdaptiveDataTableBase.h"

#include <QLabel>

#include <functional>

// One column of AdaptiveDataTable: its header label, how a row's cell is built, and its share of the width
// against the other columns' shares.
template <typename T>
struct AdaptiveColumn
{
    QString label;
    std::function<QWidget*(const T&)> cellBuilder;
    int flex = 1;

    // A column whose cells are plain text.
    static AdaptiveColumn text(const QString& label, std::function<QString(const T&)> textOf, int flex = 1)
    {
        return AdaptiveColumn {label, [textOf](const T& row) { return new QLabel(textOf(row)); }, flex};
    }
};

// The desktop table of a list screen: a header row, then one row per item in list order with alternating
// grounds and a hover colour; a click on a row calls the row action with its item. It neither sorts nor
// scrolls: screens put it in their own scrolling area and show their own empty-state text.
//
//     auto* table = new AdaptiveDataTable<Account>(
//         {AdaptiveColumn<Account>::text(QStringLiteral("الرمز"), [](const Account& a) { return a.code; }, 1),
//          AdaptiveColumn<Account>::text(QStringLiteral("الاسم"), [](const Account& a) { return a.nameAr; }, 3)},
//         [this](const Account& account) { openAccount(account.id); });
//     table->setRows(accounts);
template <typename T>
class AdaptiveDataTable : public AdaptiveDataTableBase
{
public:
    AdaptiveDataTable(QList<AdaptiveColumn<T>> columns,
                      std::function<void(const T&)> rowAction,
                      QWidget* parent = nullptr)
        : AdaptiveDataTableBase(parent)
        , _columns(std::move(columns))
        , _rowAction(std::move(rowAction))
    {
        connect(this, &AdaptiveDataTableBase::rowClicked, this, [this](int index) {
            // Copy: the action may replace the rows (and so this item) while it runs.
            if (_rowAction && index < _rows.size()) {
                const T item = _rows.at(index);
                _rowAction(item);
            }
        });
        setRows({});
    }

    void setRows(QList<T> rows)
    {
        _rows = std::move(rows);
        QList<QPair<QString, int>> headers;
        for (const AdaptiveColumn<T>& column : _columns)
            headers.append({column.label, column.flex});
        QList<QList<QWidget*>> cells;
        for (const T& item : _rows) {
            QList<QWidget*> rowCells;
            for (const AdaptiveColumn<T>& column : _columns)
                rowCells.append(column.cellBuilder(item));
            cells.append(rowCells);
        }
        rebuild(headers, cells);
    }

    const QList<T>& rows() const { return _rows; }

private:
    QList<AdaptiveColumn<T>> _columns;
    std::function<void(const T&)> _rowAction;
    QList<T> _rows;
};
