/*
 * Keeps a modal wait open until its owner ends it: Showing opens the dialog when built and calls
 * finish() when destroyed, so leaving the scope by a return or an exception closes it too.
 */
#include "kit/ProgressDialog.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/DialogOverlay.h"
#include "kit/KitWidgets.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ledrovo
{

ProgressDialog::ProgressDialog(const QString& name, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(name + QStringLiteral("Dialog"));
    setWindowModality(Qt::WindowModal);
    auto* row = new QHBoxLayout(this);
    setUniformMargins(row, ThemeData::Spacing::extraLarge);
    row->setSpacing(ThemeData::Spacing::large);
    auto* spinner = new CircularProgressIndicator;
    spinner->setObjectName(QStringLiteral("progressDialogIndicator"));
    row->addWidget(spinner);
    if (!text.isEmpty()) {
        auto* label = new QLabel(text);
        label->setObjectName(QStringLiteral("progressDialogLabel"));
        row->addWidget(label, 1);
    }
    if (parent)
        DialogOverlay::present(this);
}

void ProgressDialog::finish()
{
    // From here on reject() is let through to QDialog; before that it does nothing.
    _isFinishing = true;
    done(QDialog::Accepted);
    // Deletion waits for the event loop, so code still running inside the dialog's signals does
    // not lose it.
    deleteLater();
}

void ProgressDialog::reject()
{
    // Escape and the window's close button land here: the wait ends only with its task.
    if (_isFinishing)
        QDialog::reject();
}

ProgressDialog::Showing::Showing(ProgressDialog* dialog)
    : _dialog(dialog)
{
    // open() returns at once, unlike exec(), so the task can go on behind the dialog.
    dialog->open();
}

ProgressDialog::Showing::~Showing()
{
    // The pointer is null if the dialog was already destroyed, for instance with its parent.
    if (_dialog)
        _dialog->finish();
}

} // namespace ledrovo
