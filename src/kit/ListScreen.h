#pragma once

#include "gui/ui/Icons.h"
#include "kit/ListFeed.h"
#include "kit/ListPage.h"
#include "kit/ListScreenParts.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QLabel;
class QPushButton;

namespace ledrovo
{

// What every list screen sets up alike: the kit's list page over the whole screen, the buttons that start a new
// record (in the empty state, under the list on narrow windows), the count in the status bar and the way to a
// record's page. A list screen adds its columns, its reader, its bands and its actions.
class ListScreen : public QWidget
{
    Q_OBJECT

public:
    ListPage* page() const { return _page; }
    QString searchText() const;
    void setSearchText(const QString& text);

protected:
    // `name` names the page's parts (see ListPage) and, with "Screen" after it, the screen itself.
    ListScreen(const QString& name, const QString& title, QWidget* parent);

    // A push button that starts a new record, such as the one the empty state shows.
    QPushButton*
    newRecordButton(IconName icon, const QString& text, const QString& objectName, const std::function<void()>& onNew);
    // The same under the list, in its trailing corner, on narrow windows.
    QPushButton* addNarrowNewButton(IconName icon,
                                    const QString& text,
                                    const QString& objectName,
                                    const std::function<void()>& onNew);
    // The status bar: the count at its start, reading "..." until it is known, and `end` at its end.
    QLabel* addCountStatus(const QString& objectName, const QList<QWidget*>& end = {});
    // Opens a page of the program (a record's, a new record's) without waiting for it.
    static void openPage(Router& router, const QString& path);

private:
    ListPage* _page;
};

// A list screen over records of one type: its record model (the columns and the record key) and the filter model
// both views show.
//
//     class ContactsScreen : public RecordListScreen<ContactWithBalance>
//     ...
//     : RecordListScreen(QStringLiteral("contacts"), tr("العملاء والموردين"), contactColumns(), &keyOf, parent)
//     _feed = feedFrom<ContactListQuery, ContactCounts>(reader, readCounts, showCounts);
//     showRecordsAs(TileParts<ContactColumn> {.title = ContactColumn::Name}, columnIndexes({ContactColumn::Line}));
template <typename T>
class RecordListScreen : public ListScreen
{
public:
    RecordTableModel<T>* records() const { return _records; }

protected:
    RecordListScreen(const QString& name,
                     const QString& title,
                     QList<ColumnDescriptor<T>> columns,
                     typename RecordTableModel<T>::RecordKey key,
                     QWidget* parent)
        : ListScreen(name, title, parent)
        , _records(new RecordTableModel<T>(std::move(columns), this))
        , _shown(new RecordFilterProxyModel(_records, this))
    {
        _records->setRecordKey(std::move(key));
    }

    RecordFilterProxyModel* shownRecords() const { return _shown; }

    // Shows the records in the table and the tiles; `tableHidden` are the columns only the tiles read.
    void showRecordsAs(TileColumns tiles, const QList<int>& tableHidden = {})
    {
        page()->setRecordModel(_shown, tiles, tableHidden);
    }

    // Feeds the records a page at a time from `reader` (its page(query, offset, count)), with the list's figures.
    template <typename Query, typename Figures, typename Reader>
    ListFeed<T, Query, Figures>* feedFrom(std::shared_ptr<Reader> reader,
                                          typename ListFeed<T, Query, Figures>::FiguresReader figures,
                                          typename ListFeed<T, Query, Figures>::FiguresShown showFigures)
    {
        return new ListFeed<T, Query, Figures>(
            _records,
            [reader = std::move(reader)](Query query, qint64 offset, int count) {
                return reader->page(std::move(query), offset, count);
            },
            std::move(figures),
            std::move(showFigures),
            this);
    }

private:
    RecordTableModel<T>* _records;
    RecordFilterProxyModel* _shown;
};

} // namespace ledrovo
