// Starts a task and drops it, as a slot would: this must not compile.
#include <QCoro/QCoroTask>

namespace
{

QCoro::Task<int> count()
{
    co_return 1;
}

} // namespace

void onClicked()
{
    count();
}
