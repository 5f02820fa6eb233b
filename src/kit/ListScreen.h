#pragma once

#include "gui/router/FirstFrameHold.h"
#include "gui/ui/Icons.h"
#include "kit/ListFeed.h"
#include "kit/ListPage.h"
#include "kit/ListScreenParts.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QStackedWidget;

namespace ledrovo
{

class PageScaffold;

// What every list screen sets up alike: its page over the whole screen, the buttons that start a new record and the
// way to a record's page. A page of the screen's own may cover the list for a while (a search with a page of its
// own), in one stack with it. RecordListScreen (a table and tiles over a record model) and TileListScreen (a few
// records, a tile each) give the page; a list screen adds its rows and its actions.
class ListScreen : public QWidget
{
    Q_OBJECT

protected:
    // Builds the list's page inside the screen (one made alone and moved in would be styled again with everything
    // it holds by then).
    using PageMaker = std::function<PageScaffold*(QWidget* parent)>;

    // `name`, with "Screen" after it, names the screen; `makePage` builds the list's page under the parent given.
    ListScreen(const QString& name, const PageMaker& makePage, QWidget* parent);

    PageScaffold* listPage() const { return _listPage; }

    // A push button that starts a new record, such as the one the empty state shows.
    QPushButton*
    newRecordButton(IconName icon, const QString& text, const QString& objectName, const std::function<void()>& onNew);
    // Puts `cover` in one stack with the list's page, hidden until shown; it takes the screen's size whatever it
    // asks for, so a resize while it is open leaves it there. The screen takes it.
    void addCover(QWidget* cover);
    // Shows a cover added before over the list's page; nullptr shows the list's page again.
    void showCover(QWidget* cover);
    // A cover that `make` builds the first time it is asked for (see cover()), so that a page the user may never
    // open costs the screen's opening nothing; otherwise like one added with addCover. Its number names it.
    int addCoverOnFirstShow(std::function<QWidget*()> make);
    // The cover numbered `index`, built now if it was not yet; it stays hidden until shown.
    QWidget* cover(int index);
    // Whether the cover numbered `index` has been built.
    bool isCoverBuilt(int index) const;
    // Opens a page of the program (a record's, a new record's) without waiting for it.
    static void openPage(Router& router, const QString& path);

private:
    // The list's page and its covers.
    QStackedWidget* _pages;
    PageScaffold* _listPage;
    // The covers built on first show: what builds each and, once built, the cover itself.
    struct LazyCover
    {
        std::function<QWidget*()> make;
        QWidget* built = nullptr;
    };
    QList<LazyCover> _lazyCovers;
};

// A list screen over records of one type, on the kit's list page: its record model (the columns and the record key)
// and the filter model both views show, the count in the status bar and the "new" button under the list on narrow
// windows.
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
    ListPage* page() const { return _page; }
    RecordTableModel<T>* records() const { return _records; }
    QString searchText() const { return _page->searchText(); }
    void setSearchText(const QString& text) { _page->setSearchText(text); }

protected:
    // `name` names the page's parts (see ListPage) and, with "Screen" after it, the screen itself.
    RecordListScreen(const QString& name,
                     const QString& title,
                     QList<ColumnDescriptor<T>> columns,
                     typename RecordTableModel<T>::RecordKey key,
                     QWidget* parent)
        : ListScreen(
            name, [&name, &title](QWidget* host) { return new ListPage(name, title, host); }, parent)
        , _page(static_cast<ListPage*>(listPage()))
        , _records(new RecordTableModel<T>(std::move(columns), this))
        , _shown(new RecordFilterProxyModel(_records, this))
    {
        _records->setRecordKey(std::move(key));
    }

    RecordFilterProxyModel* shownRecords() const { return _shown; }

    // Shows the records in the table and the tiles; `tableHidden` are the columns only the tiles read.
    void showRecordsAs(TileColumns tiles, const QList<int>& tableHidden = {})
    {
        _page->setRecordModel(_shown, tiles, tableHidden);
    }

    // A new-record button under the list, in its trailing corner, on narrow windows.
    QPushButton* addNarrowNewButton(IconName icon,
                                    const QString& text,
                                    const QString& objectName,
                                    const std::function<void()>& onNew)
    {
        QPushButton* button = newRecordButton(icon, text, objectName, onNew);
        _page->addNarrowFloatingAction(button);
        return button;
    }

    // The status bar: the count at its start, reading "..." until it is known, and `end` at its end.
    QLabel* addCountStatus(const QString& objectName, const QList<QWidget*>& end = {})
    {
        auto* count = new QLabel(QStringLiteral("..."));
        count->setObjectName(objectName);
        _page->setStatus({count}, end);
        return count;
    }

    // Feeds the records a page at a time from `reader` (its page(query, offset, count)), with the list's figures.
    template <typename Query, typename Figures, typename Reader>
    ListFeed<T, Query, Figures>* feedFrom(std::shared_ptr<Reader> reader,
                                          typename ListFeed<T, Query, Figures>::FiguresReader figures,
                                          typename ListFeed<T, Query, Figures>::FiguresShown showFigures)
    {
        auto* feed = new ListFeed<T, Query, Figures>(
            _records,
            [reader = std::move(reader)](Query query, qint64 offset, int count) {
                return reader->page(std::move(query), offset, count);
            },
            std::move(figures),
            std::move(showFigures),
            this);
        // The screen's first frame shows its first rows rather than the loading circle they replace a moment later.
        QPointer<FirstFrameHold> hold = new FirstFrameHold(this);
        feed->afterFirstRows([hold] {
            if (hold)
                hold->release();
        });
        return feed;
    }

private:
    ListPage* _page;
    RecordTableModel<T>* _records;
    RecordFilterProxyModel* _shown;
};

} // namespace ledrovo
