/*
 * Runs the paged loading behind a record table. fetchMore marks the model as loading and queues
 * _fetchPages, which awaits loadPage and goes on to further pages while _wantsAll is set.
 * startOver raises _generation, so work begun for earlier rows finds itself stale and leaves the
 * new state alone.
 */
#include "core/widgets/RecordTableModelBase.h"

#include "core/utils/AppLogger.h"
#include "core/utils/DetachedTask.h"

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

void RecordTableModelBase::setPageSize(int rows)
{
    _pageSize = qMax(1, rows);
}

void RecordTableModelBase::reload()
{
    beginResetModel();
    clearRecords();
    // Without a loader there is nothing to read, so the emptied model counts as complete.
    startOver(!hasLoader());
    endResetModel();
    fetchMore({});
}

void RecordTableModelBase::fetchAll()
{
    if (_hasLoadedAll || !hasLoader())
        return;
    // A load already running sees this flag after its current page and goes on; the fetchMore
    // below then does nothing.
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
            // Kept for the comparison below, as setPageSize may change _pageSize during the wait.
            const int count = _pageSize;
            const int received = co_await loadPage(offset, count, generation);
            // self is tested first, since a model destroyed during the wait has no _generation to
            // read.
            if (!self || received < 0 || generation != _generation)
                co_return;
            // A short page marks the end. With 100 rows and pages of 50 the reads give 50, 50 and
            // 0, and only the third ends the loading.
            if (received < count) {
                _hasLoadedAll = true;
                _wantsAll = false;
                _setLoading(false);
                emit loadedAll();
                co_return;
            }
            goesOn = _wantsAll;
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || generation != _generation)
            co_return;
        AppLogger::e(QStringLiteral("A table could not read its rows"), error);
        _errorText = AppLogger::describe(error);
        _wantsAll = false;
        _setLoading(false);
        emit loadFailed(_errorText);
        co_return;
    }
    _setLoading(false);
}

void RecordTableModelBase::_setLoading(bool isLoading)
{
    if (_isLoading == isLoading)
        return;
    _isLoading = isLoading;
    emit loadingChanged(isLoading);
}

} // namespace ledrovo
