#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>

#include <type_traits>

namespace ledrovo
{

// A modal "please wait" over the window while a task runs: a turning circle and an optional text. Neither a
// click outside nor Escape closes it; it closes when the task ends, however it ends.
//
//     co_await ProgressDialog::whileRunning(this, QStringLiteral("deleteAllDataProgress"), {},
//     database->deleteAllData());
class ProgressDialog : public QDialog
{
    Q_OBJECT

public:
    // Object name: <name>Dialog.
    ProgressDialog(const QString& name, const QString& text, QWidget* parent = nullptr);

    // Closes and deletes the dialog.
    void finish();

    template <typename T>
    static QCoro::Task<T> whileRunning(QWidget* parent, QString name, QString text, QCoro::Task<T> task)
    {
        const Showing showing(new ProgressDialog(name, text, parent));
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return;
        } else {
            T result = co_await std::move(task);
            co_return result;
        }
    }

    // Shows the dialog while it lives (for a wait spread over several steps).
    class Showing
    {
    public:
        explicit Showing(ProgressDialog* dialog);
        ~Showing();
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        QPointer<ProgressDialog> _dialog;
    };

protected:
    void reject() override;

private:
    bool _isFinishing = false;
};

} // namespace ledrovo
