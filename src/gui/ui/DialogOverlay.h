#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;

namespace ledrovo
{

// Shows a dialog inside its window, over a dimmed backdrop, instead of as a window of its own: the program
// draws its surface, rounded border and shadow, so it looks the same with any window manager or none, and a
// dialog is never placed over the page without an edge. The dialog keeps its size hint (or the size it was
// given) while the window has room and is held within the window otherwise (a dialog that can grow taller than a
// window scrolls its content). Clicks on the backdrop reach nothing beneath; Tab stays within the dialog; Escape
// closes the dialog only, wherever the keyboard is.
//
//     auto* dialog = new QDialog(page);
//     DialogOverlay::present(dialog);          // before open(); the dialog's parent names the window
//     dialog->open();
class DialogOverlay : public QWidget
{
    Q_OBJECT

public:
    // Moves the dialog into a new backdrop over its parent's window. The backdrop goes with the dialog, and
    // the dialog goes (unanswered) with its former parent.
    static void present(QDialog* dialog);
    // The backdrop holding the dialog, or nullptr.
    static DialogOverlay* of(const QDialog* dialog);

signals:
    // A press on the backdrop, outside the dialog (a dialog that closes on it listens).
    void backdropPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DialogOverlay(QWidget* window, QDialog* dialog);
    void _placeDialog();
    bool _moveFocusWithin(bool isBackward);
    bool _isEscapeForTheDialog(QObject* watched) const;
    bool _closeOnEscape(QEvent* event);

    // As a widget: it is still heard from while it is being destroyed, when it is no dialog any more.
    QPointer<QWidget> _dialog;
    // The size the dialog was given before it was presented, kept while the window has room for it.
    QSize _chosenSize;
};

} // namespace ledrovo
