#pragma once

#include "kit/PickerItemModel.h"
#include "kit/RecordTableModel.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace ledrovo
{

// Loads the choices of a picker (on the database worker, through whatever the screen reads them from); may throw.
using PickerLoader = std::function<QCoro::Task<QList<PickerItem>>()>;
// Reads one page of choices: `count` of those whose texts hold `search` (all of them for an empty text), from
// `offset` on, in the order they are listed, on the database worker; may throw.
using PickerPageLoader = std::function<QCoro::Task<QList<PickerItem>>(QString search, qint64 offset, int count)>;

// A page loader's answer made from a page of records read through `reading`: `itemOf` gives each record's choice.
//
//     return choicesOf(reader->contacts(query, offset, count), [](const Contact& contact) {
//         return PickerItem {contact.id, contact.name, contact.code.value_or(QString())};
//     });
template <typename Record, typename ItemOf>
QCoro::Task<QList<PickerItem>> choicesOf(QCoro::Task<QList<Record>> reading, ItemOf itemOf)
{
    const QList<Record> records = co_await std::move(reading);
    QList<PickerItem> items;
    items.reserve(records.size());
    for (const Record& record : records)
        items.append(itemOf(record));
    co_return items;
}

// A choice of one record (an account, a contact, a product) from a model: a drop-down the user can type into.
// The choices come from a loader, run at once and on reload(), or from a model the caller keeps up to date;
// typing narrows them to those that contain the typed text. The picker knows no repository, so any list of
// records can stand behind it.
//
// Over a long list (a shop's contacts or products) the picker reads what it shows: with a page loader it reads
// the first page, the next one each time its list is scrolled to the end, and after a pause in the typing the
// choices that hold the typed text, a page at a time too; the window never waits for a read. What is chosen stays
// chosen while other pages are read, and a choice that is not among the rows read is shown from what the caller
// knows of it (setSelected).
//
//     auto* contact = new RecordPicker([contacts, tenantId] { return contactChoices(contacts, tenantId); });
//     contact->setObjectName(QStringLiteral("contactPicker"));
//     contact->setSelectedId(invoice.contactId);          // kept until the choices have arrived
//     connect(contact, &RecordPicker::selectedIdChanged, this, &InvoiceForm::onContactChanged);
//
//     auto* product = new RecordPicker(PickerPageLoader(productPage), tr("-- اختر --"));
//     product->setSelected(PickerItem {chosen.id, chosen.name, chosen.code});
class RecordPicker : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int pageSize = 50;
    static constexpr int typingPauseMs = 250;

    explicit RecordPicker(PickerLoader loader, QWidget* parent = nullptr);
    // The ids are the model's data under idRole.
    RecordPicker(QAbstractItemModel* model, int idRole, QWidget* parent = nullptr);
    // Reads its choices a page at a time. With a none text, the first row of the list read without a search
    // stands for no record: its id is empty.
    RecordPicker(PickerPageLoader pages, const QString& noneText, QWidget* parent = nullptr);

    std::optional<QString> selectedId() const;
    void setSelectedId(const std::optional<QString>& id);
    // A page loader's picker shows this choice, whether or not it is among the rows read; none chooses nothing.
    void setSelected(const std::optional<PickerItem>& item);
    // Reads the choices again: all of them from a loader; from a page loader, the rows read so far, merged by id,
    // or, after the loader itself has changed (setPageLoader), the first page.
    QCoro::Task<> reload();
    // Reads through another page loader from now on (another kind of record), starting with the first page.
    void setPageLoader(PickerPageLoader pages);
    bool isLoading() const;
    // The last load's failure as the user reads it; empty after a load that worked.
    QString loadError() const;
    // The text the shown choices were read for; empty for the whole list.
    QString searchText() const { return _search; }

    // The list opens inside the window: as many rows as fit on the roomier side of the picker, drawn on that side
    // (a picker low on a long page would otherwise run its list off the window's bottom).
    void showPopup() override;

signals:
    void selectedIdChanged(const std::optional<QString>& id);
    void loadFinished();

private:
    void _setUp();
    void _applyPendingId();
    // Page loader's pickers: the rows read for `search` from the first page on.
    void _readFor(const QString& search);
    void _onCurrentIndexChanged(int row);
    void _choose(const std::optional<PickerItem>& item);
    void _showChoice();
    void _beginRowChange();
    void _endRowChange();
    void _onRowsSettled();

    PickerLoader _loader;
    PickerItemModel* _ownModel = nullptr;
    int _idRole;
    std::optional<QString> _pendingId;
    bool _isLoading = false;
    QString _loadError;

    PickerPageLoader _pages;
    QString _noneText;
    RecordTableModel<PickerItem>* _pagedModel = nullptr;
    QString _search;
    QTimer _typingPause;
    // What a page loader's picker shows chosen.
    std::optional<PickerItem> _selected;
    // The rows are being changed: the combo box's own moves of its current row are no choice of the user's.
    int _rowChangeDepth = 0;
    QString _textBeforeRowChange;
    int _cursorBeforeRowChange = 0;
};

} // namespace ledrovo
