#include "kit/RecordTableModelBase.h"

#include "kit/FailureWording.h"
#include "platform/services/DetachedTask.h"

#include <QPointer>

#include <exception>

namespace ledrovo
{

RecordTableModelBase::RecordTableModelBase(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int RecordTableModelBase::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

bool RecordTableModelBase::canFetchMore(const QModelIndex& parent) const
{
    // A failed page is not asked for again on every scroll; reload() tries again.
    return !parent.isValid() && hasLoader() && !_hasLoadedAll && !_isLoading && _errorText.isEmpty();
}

void RecordTableModelBase::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // The page is asked for on the next turn of the event loop, never inside the caller: views call fetchMore
    // while they handle a change of this model, and a loader may answer at once.
    _setLoading(true);
    _errorText.clear();
    const quint64 generation = _generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == _generation)
                startDetached(_fetchPages(generation), QStringLiteral("Reading a page of a table"));
        },
        Qt::QueuedConnection);
}

void RecordTableModelBase::_readFirstPage()
{
    if (!canFetchMore({}))
        return;
    // Asked for at once, not on the next turn: a screen sets its query while it is being built, and the page is read
    // on the database worker meanwhile, so that its rows can be there for the screen's first frame. The rows were
    // just reset, so no view is inside a change of this model; a loader that answers at once gives its rows here.
    _setLoading(true);
    _errorText.clear();
    startDetached(_fetchPages(_generation), QStringLiteral("Reading a page of a table"));
}

void RecordTableModelBase::setPageSize(int rows)
{
    _pageSize = qMax(1, rows);
}

void RecordTableModelBase::reload()
{
    beginResetModel();
    clearRecords();
    startOver(!hasLoader());
    endResetModel();
    if (!hasLoader()) {
        emit recordsChanged();
        return;
    }
    _readFirstPage();
}

void RecordTableModelBase::refresh()
{
    if (!hasLoader())
        return;
    if (!hasRecordKey()) {
        reload();
        return;
    }
    const int count = qMax(_pageSize, recordCount());
    ++_generation;
    _errorText.clear();
    _setLoading(true);
    const quint64 generation = _generation;
    startDetached(_reread(generation, count), QStringLiteral("Reading a table's rows again"));
}

void RecordTableModelBase::readSorted(int column, Qt::SortOrder order)
{
    if (!canReadSorted(column) || (column == _readSortColumn && order == _readSortOrder))
        return;
    _readSortColumn = column;
    _readSortOrder = order;
    emit readSortRequested();
}

void RecordTableModelBase::fetchAll()
{
    if (_hasLoadedAll || !hasLoader())
        return;
    _wantsAll = true;
    fetchMore({});
}

void RecordTableModelBase::startOver(bool hasLoadedAll)
{
    ++_generation;
    _hasLoadedAll = hasLoadedAll;
    _wantsAll = false;
    _errorText.clear();
    _setLoading(false);
}

QCoro::Task<> RecordTableModelBase::_fetchPages(quint64 generation)
{
    QPointer<RecordTableModelBase> self(this);
    try {
        bool goesOn = true;
        while (goesOn) {
            const qint64 offset = recordCount();
            const int count = _pageSize;
            const int received = co_await loadPage(offset, count, generation);
            if (!self || received < 0 || generation != _generation)
                co_return;
            if (received < count || !_wantsAll) {
                _settle(received, count);
                co_return;
            }
            emit recordsChanged();
            goesOn = _wantsAll;
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && generation == _generation)
            _fail(error);
    }
}

QCoro::Task<> RecordTableModelBase::_reread(quint64 generation, int count)
{
    QPointer<RecordTableModelBase> self(this);
    try {
        const int received = co_await rereadRows(count, generation);
        if (!self || received < 0 || generation != _generation)
            co_return;
        _settle(received, count);
        // A fetchAll asked for before the write still wants the rest.
        if (!_hasLoadedAll && _wantsAll)
            fetchMore({});
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && generation == _generation)
            _fail(error);
    }
}

void RecordTableModelBase::_settle(int received, int asked)
{
    const bool isAll = received < asked;
    if (isAll) {
        _hasLoadedAll = true;
        _wantsAll = false;
    } else {
        _hasLoadedAll = false;
    }
    _setLoading(false);
    emit recordsChanged();
    if (isAll)
        emit loadedAll();
}

void RecordTableModelBase::_fail(const std::exception_ptr& error)
{
    // The sentence for the user; the log keeps the failure's own text.
    _errorText = FailureWording::report(QStringLiteral("A table could not read its rows"), error);
    _wantsAll = false;
    _setLoading(false);
    emit loadFailed(_errorText);
}

void RecordTableModelBase::_setLoading(bool isLoading)
{
    if (_isLoading == isLoading)
        return;
    _isLoading = isLoading;
    emit loadingChanged(isLoading);
}

} // namespace ledrovo
