// The same task started through startDetached: this compiles, so the refusal above is about the drop alone.
#include "platform/services/DetachedTask.h"

namespace
{

QCoro::Task<int> count()
{
    co_return 1;
}

} // namespace

void onClicked()
{
    ledrovo::startDetached(count(), QStringLiteral("Counting"));
}
