#pragma once

#include "gui/ui/Icons.h"
#include "kit/FailureWording.h"
#include "kit/PageScaffold.h"
#include "platform/state/AsyncValue.h"

#include <QCoreApplication>

#include <optional>

namespace ledrovo
{

// Shows on a page the state of the one record it reads: loading, the failure ("خطأ: " and the reason) or, when the
// book has no such record, the empty state with its icon and text. Answers the record once there is one; the page
// then shows its content when it is ready.
//
//     const Warehouse* stored = showRecordState(*_page, warehouse, IconName::Storage, tr("المستودع غير موجود"));
//     if (!stored)
//         return;
template <typename Record>
const Record* showRecordState(PageScaffold& page,
                              const AsyncValue<std::optional<Record>>& record,
                              IconName missingIcon,
                              const QString& missingText)
{
    if (record.isLoading()) {
        page.showLoading();
        return nullptr;
    }
    if (record.hasError()) {
        page.showError(QCoreApplication::translate("PageScaffold", "خطأ: ") + FailureWording::forUser(record.error()));
        return nullptr;
    }
    if (!record.value()) {
        page.showEmpty(missingIcon, missingText);
        return nullptr;
    }
    return &*record.value();
}

} // namespace ledrovo
