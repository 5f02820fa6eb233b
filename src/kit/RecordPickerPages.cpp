#include "kit/RecordPicker.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>

// The picker over a long list, read a page at a time as the user scrolls and narrowed by what the user types.

namespace ledrovo
{

namespace
{

// One page of a page loader's list, the none row first when there is one: it takes the first place of the first
// page, so the loader's own rows start one place later.
QCoro::Task<QList<PickerItem>>
readPage(PickerPageLoader pages, QString noneText, QString search, qint64 offset, int count)
{
    const bool hasNoneRow = !noneText.isEmpty() && search.isEmpty();
    const bool isNoneRowHere = hasNoneRow && offset == 0;
    const qint64 loaderOffset = hasNoneRow && offset > 0 ? offset - 1 : offset;
    QCoro::Task<QList<PickerItem>> reading = pages(search, loaderOffset, isNoneRowHere ? count - 1 : count);
    QList<PickerItem> rows = co_await std::move(reading);
    if (isNoneRowHere)
        rows.prepend(PickerItem {QString(), noneText});
    co_return rows;
}

// The choices read a page at a time, answering the roles of a PickerItemModel: the id under IdRole.
class PickerPageModel final : public RecordTableModel<PickerItem>
{
public:
    explicit PickerPageModel(QObject* parent)
        : RecordTableModel<PickerItem>(
            {ColumnDescriptor<PickerItem>::text(QString(), [](const PickerItem& item) { return item.title; })}, parent)
    {
        setRecordKey([](const PickerItem& item) { return item.id; });
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        // The combo box asks for its current row's data also when it has none.
        if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
            return {};
        const PickerItem& item = record(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return item.title;
        case PickerItemModel::IdRole:
            return item.id;
        case Qt::ToolTipRole:
        case PickerItemModel::SubtitleRole:
            return item.subtitle.isEmpty() ? QVariant() : QVariant(item.subtitle);
        default:
            return RecordTableModel<PickerItem>::data(index, role);
        }
    }
};

} // namespace

RecordPicker::RecordPicker(PickerPageLoader pages, const QString& noneText, QWidget* parent)
    : QComboBox(parent)
    , _idRole(PickerItemModel::IdRole)
    , _pages(std::move(pages))
    , _noneText(noneText)
    , _pagedModel(new PickerPageModel(this))
{
    _pagedModel->setPageSize(pageSize);
    setModel(_pagedModel);
    // Rows that arrive in an empty list are not taken as a choice.
    setPlaceholderText(tr("اختر..."));
    _setUp();
    completer()->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer()->setCompletionRole(Qt::DisplayRole);
    // Connected after the combo box's own handlers, so that what they move is put back once they are done.
    connect(_pagedModel, &QAbstractItemModel::modelAboutToBeReset, this, &RecordPicker::_beginRowChange);
    connect(_pagedModel, &QAbstractItemModel::modelReset, this, &RecordPicker::_endRowChange);
    connect(_pagedModel, &QAbstractItemModel::rowsAboutToBeInserted, this, &RecordPicker::_beginRowChange);
    connect(_pagedModel, &QAbstractItemModel::rowsInserted, this, &RecordPicker::_endRowChange);
    connect(_pagedModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, &RecordPicker::_beginRowChange);
    connect(_pagedModel, &QAbstractItemModel::rowsRemoved, this, &RecordPicker::_endRowChange);
    connect(_pagedModel, &QAbstractItemModel::rowsAboutToBeMoved, this, &RecordPicker::_beginRowChange);
    connect(_pagedModel, &QAbstractItemModel::rowsMoved, this, &RecordPicker::_endRowChange);
    connect(_pagedModel, &QAbstractItemModel::layoutAboutToBeChanged, this, &RecordPicker::_beginRowChange);
    connect(_pagedModel, &QAbstractItemModel::layoutChanged, this, &RecordPicker::_endRowChange);
    connect(_pagedModel, &RecordTableModelBase::recordsChanged, this, &RecordPicker::_onRowsSettled);
    connect(_pagedModel, &RecordTableModelBase::loadFailed, this, &RecordPicker::_onRowsSettled);

    _typingPause.setSingleShot(true);
    _typingPause.setInterval(typingPauseMs);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { _typingPause.start(); });
    connect(&_typingPause, &QTimer::timeout, this, [this] {
        const QString typed = lineEdit()->text().trimmed();
        // The text of the choice itself is no search.
        const QString search = _selected && typed == _selected->title ? QString() : typed;
        if (search != _search)
            _readFor(search);
    });
    _readFor(QString());
}

void RecordPicker::_onRowsSettled()
{
    _applyPendingId();
    emit loadFinished();
    // The rows found for what is typed are shown under it while the user types on.
    if (!_search.isEmpty() && lineEdit()->hasFocus() && _pagedModel->rowCount() > 0)
        completer()->complete();
}

void RecordPicker::_readFor(const QString& search)
{
    _search = search;
    const PickerPageLoader pages = _pages;
    const QString noneText = _noneText;
    _pagedModel->setLoader([pages, noneText, search](qint64 offset, int count) {
        return readPage(pages, noneText, search, offset, count);
    });
}

void RecordPicker::setPageLoader(PickerPageLoader pages)
{
    if (!_pagedModel)
        return;
    _pages = std::move(pages);
    _readFor(_search);
}

} // namespace ledrovo
