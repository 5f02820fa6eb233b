/*
 * Offers the actions for a finished PDF and carries out the chosen one. show() starts a detached
 * coroutine that opens the sheet and waits; a button closes the sheet with its action's number,
 * and that number comes back as the result that runAction() acts on. The asking widget is held
 * through a QPointer, because it may be destroyed during any of the waits.
 */
#include "presentation/widgets/documents/PdfActionsSheet.h"

#include "data/errors/ErrorMessages.h"
#include "gui/ui/BottomSheet.h"
#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "platform/services/DetachedTask.h"
#include "providers/documents/Documents.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first suspension.
QCoro::Task<> openSheet(QPointer<QWidget> anchor, QString fileName, QByteArray bytes)
{
    if (!anchor)
        co_return;
    auto* content = new PdfActionsSheet;
    const QVariant choice = co_await BottomSheet::show(anchor, content);
    // The validity check has to come before the conversion: an invalid result would turn into 0,
    // which is Action::share.
    if (!choice.isValid() || !anchor)
        co_return;
    const auto action = static_cast<PdfActionsSheet::Action>(choice.toInt());
    co_await PdfActionsSheet::runAction(anchor, action, std::move(fileName), std::move(bytes));
}

void showOn(const QPointer<QWidget>& anchor, const QString& text, int durationMs = SnackBarMessenger::defaultDurationMs)
{
    // The anchor may have gone while the work was running, so messages from runAction() pass
    // through this check.
    if (anchor)
        SnackBarMessenger::of(anchor)->showMessage(text, durationMs);
}

} // namespace

void PdfActionsSheet::show(QWidget* anchor, const QString& fileName, const QByteArray& bytes)
{
    ledrovo::startDetached(openSheet(anchor, fileName, bytes), QStringLiteral("PdfActionsSheet::openSheet"));
}

QCoro::Task<> PdfActionsSheet::runAction(QPointer<QWidget> anchor, Action action, QString fileName, QByteArray bytes)
{
    try {
        switch (action) {
        case Action::share:
            // A successful share shows no message here; a failure goes to the outer handler.
            co_await Documents::sharePdf(std::move(bytes), std::move(fileName));
            break;
        case Action::save: {
            // The name is copied first because the call below moves fileName away, and the success
            // message still needs it.
            const QString shownName = fileName;
            try {
                co_await Documents::savePdf(std::move(bytes), std::move(fileName));
            } catch (const std::exception& error) {
                // Saving has its own handler so that the message names the failed save. Leaving
                // the coroutine here keeps the success message from following.
                showOn(anchor,
                       QStringLiteral("فشل في حفظ الملف: ")
                           + ErrorMessages::report(QStringLiteral("Saving the PDF failed"), error));
                co_return;
            }
            showOn(anchor, QStringLiteral("تم حفظ الملف: ") + shownName);
            break;
        }
        case Action::preview:
            showOn(anchor, QStringLiteral("معاينة PDF غير متاحة في هذا الإصدار"), previewNoticeMs);
            break;
        }
    } catch (const std::exception& error) {
        showOn(anchor, QStringLiteral("خطأ: ") + ErrorMessages::report(QStringLiteral("The PDF action failed"), error));
    }
}

PdfActionsSheet::PdfActionsSheet(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pdfActionsSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // One row for each button, in the order shown. A new action needs a row here and a case in
    // runAction().
    const struct
    {
        const char* objectName;
        QString title;
        IconName icon;
        QColor color;
        Action action;
    } entries[] = {
        {"pdfShareButton", tr("مشاركة PDF"), IconName::Share, QColor(0x4C, 0xAF, 0x50), Action::share},
        {"pdfSaveButton", tr("حفظ في الجهاز"), IconName::Save, QColor(0xFF, 0x98, 0x00), Action::save},
        {"pdfPreviewButton", tr("معاينة"), IconName::Visibility, QColor(0x9C, 0x27, 0xB0), Action::preview},
    };
    for (const auto& entry : entries) {
        auto* button = new QPushButton(Icons::icon(entry.icon, IconStyle::Outlined, entry.color), entry.title, this);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        button->setFlat(true);
        button->setIconSize(QSize(24, 24));
        button->setMinimumHeight(48);
        // The number is copied into the click handler because `entry` and the table no longer
        // exist once the constructor has returned.
        const int action = static_cast<int>(entry.action);
        connect(button, &QPushButton::clicked, this, [this, action] {
            // Outside a sheet there is nothing to close, and the click has no effect.
            if (BottomSheet* sheet = BottomSheet::of(this))
                sheet->close(action);
        });
        layout->addWidget(button);
    }
}

} // namespace ledrovo
