#include "kit/RecordPicker.h"

#include "kit/FailureWording.h"
#include "platform/services/DetachedTask.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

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

RecordPicker::RecordPicker(PickerLoader loader, QWidget* parent)
    : QComboBox(parent)
    , _loader(std::move(loader))
    , _ownModel(new PickerItemModel(this))
    , _idRole(PickerItemModel::IdRole)
{
    setModel(_ownModel);
    _setUp();
    startDetached(reload(), QStringLiteral("RecordPicker::reload"));
}

RecordPicker::RecordPicker(QAbstractItemModel* model, int idRole, QWidget* parent)
    : QComboBox(parent)
    , _idRole(idRole)
{
    setModel(model);
    _setUp();
    // A model that fills later still gets the id asked for before.
    connect(model, &QAbstractItemModel::modelReset, this, &RecordPicker::_applyPendingId);
    connect(model, &QAbstractItemModel::rowsInserted, this, &RecordPicker::_applyPendingId);
}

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

void RecordPicker::showPopup()
{
    const QRect shown(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    const QRect own(mapToGlobal(QPoint(0, 0)), size());
    const int rowHeight = qMax(view()->sizeHintForRow(0), fontMetrics().height() + 8);
    const int below = shown.bottom() - own.bottom();
    const int above = own.top() - shown.top();
    // One row's room is left for the list's frame and margins.
    setMaxVisibleItems(qBound(3, qMax(below, above) / rowHeight - 1, 10));
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (popup == window())
        return;
    if (popup->geometry().bottom() > shown.bottom() && above > below)
        popup->move(popup->x(), qMax(shown.top(), own.top() - popup->height()));
}

void RecordPicker::_setUp()
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setPlaceholderText(tr("اختر..."));
    auto* completer = new QCompleter(model(), this);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    if (_ownModel)
        completer->setCompletionRole(PickerItemModel::SearchTextRole);
    setCompleter(completer);
    setCurrentIndex(-1);
    // A choice the user makes replaces the one waiting for the list.
    connect(this, &QComboBox::activated, this, [this] { _pendingId.reset(); });
    connect(this, &QComboBox::currentIndexChanged, this, &RecordPicker::_onCurrentIndexChanged);
}

void RecordPicker::_onCurrentIndexChanged(int row)
{
    if (!_pagedModel) {
        emit selectedIdChanged(selectedId());
        return;
    }
    // The combo box moves its current row while rows come and go; only the user's moves choose.
    if (_rowChangeDepth > 0)
        return;
    _pendingId.reset();
    _choose(row >= 0 && row < _pagedModel->rowCount() ? std::optional<PickerItem>(_pagedModel->record(row))
                                                      : std::nullopt);
    // Chosen from the rows of a search: the list is the whole one again the next time it opens.
    if (!_search.isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (!_search.isEmpty())
                _readFor(QString());
        });
}

std::optional<QString> RecordPicker::selectedId() const
{
    if (_pagedModel)
        return _selected ? std::optional<QString>(_selected->id) : std::nullopt;
    if (currentIndex() < 0)
        return std::nullopt;
    const QVariant id = currentData(_idRole);
    return id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
}

void RecordPicker::setSelectedId(const std::optional<QString>& id)
{
    _pendingId = id;
    if (_pagedModel && !id) {
        _pendingId.reset();
        _choose(std::nullopt);
        return;
    }
    if (_pagedModel && _selected && _selected->id == *id) {
        _pendingId.reset();
        return;
    }
    _applyPendingId();
}

void RecordPicker::setSelected(const std::optional<PickerItem>& item)
{
    if (!_pagedModel) {
        setSelectedId(item ? std::optional<QString>(item->id) : std::nullopt);
        return;
    }
    _pendingId.reset();
    _choose(item);
}

void RecordPicker::_applyPendingId()
{
    if (!_pendingId)
        return;
    if (_pagedModel) {
        const int pagedRow = _pagedModel->rowOfKey(*_pendingId);
        if (pagedRow >= 0) {
            _pendingId.reset();
            _choose(_pagedModel->record(pagedRow));
        }
        return;
    }
    const int row = findData(*_pendingId, _idRole);
    if (row >= 0) {
        _pendingId.reset();
        setCurrentIndex(row);
    }
}

void RecordPicker::_choose(const std::optional<PickerItem>& item)
{
    const std::optional<QString> before = selectedId();
    _selected = item;
    _showChoice();
    const std::optional<QString> after = selectedId();
    if (after != before)
        emit selectedIdChanged(after);
}

void RecordPicker::_showChoice()
{
    const int row = _selected ? _pagedModel->rowOfKey(_selected->id) : -1;
    const QString text = _selected ? _selected->title : QString();
    const QSignalBlocker quiet(this);
    if (currentIndex() != row)
        setCurrentIndex(row);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void RecordPicker::_beginRowChange()
{
    if (_rowChangeDepth++ > 0)
        return;
    _textBeforeRowChange = lineEdit()->text();
    _cursorBeforeRowChange = lineEdit()->cursorPosition();
}

void RecordPicker::_endRowChange()
{
    if (--_rowChangeDepth > 0)
        return;
    // The choice and what the user typed stay as they were, wherever the rows went.
    const int row = _selected ? _pagedModel->rowOfKey(_selected->id) : -1;
    const QSignalBlocker quiet(this);
    if (currentIndex() != row)
        setCurrentIndex(row);
    if (lineEdit()->text() != _textBeforeRowChange) {
        lineEdit()->setText(_textBeforeRowChange);
        lineEdit()->setCursorPosition(_cursorBeforeRowChange);
    }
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

bool RecordPicker::isLoading() const
{
    return _pagedModel ? _pagedModel->isLoading() : _isLoading;
}

QString RecordPicker::loadError() const
{
    return _pagedModel ? _pagedModel->errorText() : _loadError;
}

QCoro::Task<> RecordPicker::reload()
{
    if (_pagedModel) {
        _pagedModel->refresh();
        co_return;
    }
    if (!_loader || _isLoading)
        co_return;
    QPointer<RecordPicker> self(this);
    const PickerLoader loader = _loader;
    const std::optional<QString> keptId = selectedId() ? selectedId() : _pendingId;
    _isLoading = true;
    _loadError.clear();
    setEnabled(false);
    QList<PickerItem> items;
    QString failure;
    try {
        items = co_await loader();
    } catch (const std::exception&) {
        failure = FailureWording::report(QStringLiteral("Loading picker choices failed"), std::current_exception());
    }
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        _ownModel->setItems(std::move(items));
        setCurrentIndex(-1);
        // An id asked for while the list loaded wins over the choice shown before.
        if (!_pendingId)
            _pendingId = keptId;
        _applyPendingId();
    } else {
        _loadError = failure;
    }
    _isLoading = false;
    setEnabled(true);
    emit loadFinished();
}

} // namespace ledrovo
