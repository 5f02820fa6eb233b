/*
 * Awaits the sharing of one file, passed as a braced list.
 */
#include "gui/desktop/Share.h"

QCoro::Task<> shareInvoice(ledrovo::Share& share, QString path, QString subject)
{
    co_await share.shareFiles({path}, subject);
}
