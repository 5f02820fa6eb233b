#include "kit/RecordPicker.h"

#include "kit/FailureWording.h"
#include "kit/TextField.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/InputLimits.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace ledrovo
{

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
    // The field is made on its own and handed over, rather than through setEditable(true): the line edit a combo box
    // makes for itself, as its child from the start and with its palette copied, keeps a few hundred bytes under the
    // application's style sheet after both are deleted, and a day of page changes builds thousands of pickers.
    // What is typed is searched for; a chosen record's title (a code and a name) shows whole.
    setLineEdit(boundedLineEdit(QString(), 2 * InputLimits::lineLength));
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
