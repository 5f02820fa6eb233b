#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QAbstractButton;

namespace ledrovo
{

// What the window's messenger says after a write; an empty success text says nothing on success.
struct WriteMessages
{
    QString success = {};
    // Put before the failure's sentence: "حدث خطأ: " unless the screen words it otherwise.
    QString failurePrefix = {};
    // Names the failure in the log ("Error saving company info").
    QString logContext = QStringLiteral("Write failed");
};

// Runs one write from the button that asked for it: the button is disabled while the write runs (a second
// press starts nothing), the outcome goes to the main window's messenger in the success or danger tone (a failure
// of a button in a dialog that is still open is said in the dialog as well, KitDialog::showFailure, since the
// dialog covers the messenger), and the button comes back only if it still exists. The write must not touch the
// page after its own waits unless it guards itself; what it needs it copies before it starts. Answers whether the
// write went through.
//
//     connect(saveButton, &QPushButton::clicked, this, [this] {
//         runWrite(saveButton, [profile = typedProfile(), service = _service] { return service->save(profile); },
//                  {tr("تم الحفظ"), {}, QStringLiteral("Error saving company info")});
//     });
QCoro::Task<bool> runWrite(QAbstractButton* button, std::function<QCoro::Task<>()> write, WriteMessages messages);

} // namespace ledrovo
