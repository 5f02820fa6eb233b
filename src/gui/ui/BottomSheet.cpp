#include "gui/ui/BottomSheet.h"

#include <QCoro/QCoroSignal>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace ledrovo
{

QCoro::Task<QVariant> BottomSheet::show(QWidget* anchor, QWidget* content)
{
    const std::unique_ptr<BottomSheetAnswer> answer = std::make_unique<BottomSheetAnswer>();
    auto* sheet = new BottomSheet(anchor->window(), content);
    QObject::connect(sheet, &BottomSheet::closed, answer.get(), &BottomSheetAnswer::answered);
    const QVariant result = co_await qCoro(answer.get(), &BottomSheetAnswer::answered);
    co_return result;
}

BottomSheet::~BottomSheet()
{
    if (!_isClosed) {
        _isClosed = true;
        emit closed({});
    }
}

BottomSheet* BottomSheet::of(QWidget* widget)
{
    for (QWidget* current = widget; current; current = current->parentWidget())
        if (auto* sheet = qobject_cast<BottomSheet*>(current))
            return sheet;
    return nullptr;
}

BottomSheet::BottomSheet(QWidget* window, QWidget* content)
    : QWidget(window)
    , _panel(new QWidget(this))
    , _content(content)
{
    setObjectName(QStringLiteral("bottomSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    _panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    _panel->setAttribute(Qt::WA_StyledBackground);
    auto* panelLayout = new QVBoxLayout(_panel);
    panelLayout->setContentsMargins(16, 12, 16, 16);
    auto* handle = new QWidget(_panel);
    handle->setObjectName(QStringLiteral("bottomSheetHandle"));
    handle->setAttribute(Qt::WA_StyledBackground);
    handle->setFixedSize(32, 4);
    panelLayout->addWidget(handle, 0, Qt::AlignHCenter);
    panelLayout->addWidget(content);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(_panel);

    // An overlay over the whole window: no layout of the window can place it, so it follows the window's size.
    setGeometry(window->rect());
    window->installEventFilter(this);
    QWidget::show();
    raise();
    setFocus();
}

void BottomSheet::close(const QVariant& result)
{
    if (_isClosed)
        return;
    _isClosed = true;
    hide();
    // The waiting code resumes through a queued call: it must be posted before the deletion, which the event
    // loop would otherwise carry out first, dropping the call and leaving the waiting code suspended for good.
    emit closed(result);
    deleteLater();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::mousePressEvent(QMouseEvent* event)
{
    // Presses on the panel's own widgets that they leave unhandled (a list tile acts on release) travel up to
    // here too: only a press on the dimmed part above the panel closes the sheet.
    if (!_panel->geometry().contains(event->position().toPoint()))
        close();
    event->accept();
}

void BottomSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ledrovo
